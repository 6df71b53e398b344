// The text of an error in the player's language: the media layer's messages are translated from
// their message and arguments, or recognised from their English text.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace desktop {

// A media error from its message and arguments; any other error from its text.
QString ErrorText(const std::exception& error);

// An error that reached the window as its English text alone: a message of the media layer is
// recognised and translated with its arguments; any other text is shown as it stands.
QString ErrorText(const std::string& englishText);

}  // namespace desktop
