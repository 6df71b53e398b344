// The six numeric option codes kept in the settings, with the values a first run starts from.
#pragma once

#include <cstdint>

namespace desktop {

struct OptionCodes {
    std::uint8_t EMOVE = 1;   // 1 still, 2 a little, 3 closing in
    std::uint8_t ZAHYO = 1;   // 1 coordinates shown, 4 hidden
    std::uint8_t CHARGE = 1;  // 1 no charge needed, 2 charge needed
    std::uint8_t SOUND = 1;   // 1 loud, 2 normal, 3 quiet
    std::uint8_t MOUSE = 2;   // not interpreted, carried through unchanged
    std::uint8_t EAR = 0;     // 0 both ears, 1 one ear
    bool operator==(const OptionCodes&) const = default;
};

}  // namespace desktop
