// The text of an error in the player's language: a media error is translated from the message and
// arguments it was made of.
#pragma once

#include <QString>
#include <exception>

namespace desktop {

// A media error from its message and arguments, each part translated; any other error from its
// text.
QString ErrorText(const std::exception& error);

// The error held, as above; an error that is no std::exception is told as unknown.
QString ErrorText(const std::exception_ptr& error);

}  // namespace desktop
