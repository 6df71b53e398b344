// Reads the monotonic clock as an unsigned 32-bit millisecond count.
#include "services/SteadyTickSource.h"

#include <chrono>

namespace media {

std::uint32_t SteadyTickSource::Now() {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Keeping only the low 32 bits is the wrap-around the callers take differences modulo.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(millis));
}

}  // namespace media
