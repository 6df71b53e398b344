// The virtual-key codes the key handling understands; windows translate their own keys to these.
#pragma once

#include <cstdint>

namespace rules {

using KeyCode = std::uint16_t;

namespace keys {
constexpr KeyCode kSpace = 32;
constexpr KeyCode kLeft = 37;
constexpr KeyCode kUp = 38;
constexpr KeyCode kRight = 39;
constexpr KeyCode kDown = 40;
constexpr KeyCode kNumpad2 = 98;
constexpr KeyCode kNumpad4 = 100;
constexpr KeyCode kNumpad5 = 101;
constexpr KeyCode kNumpad6 = 102;
constexpr KeyCode kNumpad8 = 104;
}  // namespace keys

}  // namespace rules
