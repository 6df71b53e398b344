// The error a media call raises when the player cannot carry it out; the windows show its text.
#pragma once

#include <stdexcept>

namespace media {

class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace media
