// Reads a stored option's text as a number, the way hand-edited settings have always been read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

// The text as a signed 32-bit number, or nothing when it does not convert.
// Accepted: leading spaces, then an optional sign and decimal digits within the signed 32-bit
// range, or "$" (or "0x"/"0X" in front of at least one more character) and hexadecimal digits
// taken as a 32-bit pattern, so "$FFFFFFFF" is -1. Nothing may follow; one terminating zero
// character is ignored.
std::optional<std::int32_t> NumberFromSettingText(std::string text);

// The option code a stored text stands for: the number when it lies in 0..255, else the default
// (also for a missing or empty text).
std::uint8_t OptionCodeFromText(const std::optional<std::string>& text, std::uint8_t defaultCode);

}  // namespace desktop
