// The tick count both programs time charges with: milliseconds from a monotonic clock.
#pragma once

#include <cstdint>

#include "rules/TickSource.h"

namespace media {

class SteadyTickSource : public rules::TickSource {
public:
    // Milliseconds of std::chrono::steady_clock, wrapping at 2^32 like the callers expect.
    std::uint32_t Now() override;
};

}  // namespace media
