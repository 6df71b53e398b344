// Narrowing for grid arithmetic: a value that does not fit throws instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace rules {

// Under the rules' invariants coordinates stay 0..8; the check is there so that a future
// fault shows at once instead of wrapping into a plausible-looking cell.
inline std::int8_t ToCoordinate(int value) {
    if (value < std::numeric_limits<std::int8_t>::min() ||
        value > std::numeric_limits<std::int8_t>::max()) {
        throw std::out_of_range("grid coordinate out of range: " + std::to_string(value));
    }
    return static_cast<std::int8_t>(value);
}

// A grid distance is held as an unsigned 8-bit value; on the grid it never exceeds 8.
inline std::uint8_t ToDistance(int value) {
    if (value < 0 || value > std::numeric_limits<std::uint8_t>::max()) {
        throw std::out_of_range("grid distance out of range: " + std::to_string(value));
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace rules
