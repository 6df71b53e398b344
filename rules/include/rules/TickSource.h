// A source of millisecond tick counts; elapsed times are differences taken modulo 2^32.
#pragma once

#include <cstdint>

namespace rules {

class TickSource {
public:
    virtual ~TickSource() = default;
    // Milliseconds since some fixed moment, wrapping at 2^32.
    virtual std::uint32_t Now() = 0;
};

}  // namespace rules
