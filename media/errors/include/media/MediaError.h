// The error a media call raises when the player cannot carry it out: an English text for logs,
// and the message and arguments it was made of, which the windows show in the player's language.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace media {

// Marks an English text of the media layer for the translation tools, which know this name (the
// layer has no toolkit of its own); `context` is where the windows look the text up.
constexpr const char* MediaText(const char* /*context*/, const char* english) {
    return english;
}

// The media layer's messages, in English, with %1, %2… where their arguments go.
namespace messages {
inline constexpr const char* kTuneNotFound = MediaText(
    "MediaError",
    "The tune \"%1\" was found neither in the working directory nor in the program's data folder "
    "(the folder share, then zumobuster, next to the program's own folder).");
inline constexpr const char* kTuneTooLarge =
    MediaText("MediaError", "The tune \"%1\" cannot be played: it is larger than %2 megabytes.");
inline constexpr const char* kTuneNotMidi =
    MediaText("MediaError", "The tune \"%1\" is not a MIDI file.");
// %2 is one of the refusals below.
inline constexpr const char* kTuneRefused =
    MediaText("MediaError", "The tune \"%1\" cannot be played: %2.");
inline constexpr const char* kBalanceOutside =
    MediaText("MediaError", "The balance %1 is not between minus 10000 and 10000.");
inline constexpr const char* kRateOutside =
    MediaText("MediaError", "The rate %1 is not between 0.01 and 100.");
inline constexpr const char* kNoSoundFont =
    MediaText("MediaError",
              "No General MIDI SoundFont was found to play the tune. Install the Debian package "
              "timgm6mb-soundfont.");
inline constexpr const char* kSynthNotStarted =
    MediaText("MediaError", "The MIDI synthesiser could not be started.");
inline constexpr const char* kSoundFontNotLoaded = MediaText(
    "MediaError",
    "The SoundFont \"%1\" could not be loaded. Install the Debian package timgm6mb-soundfont.");
// %1 is one of the library names below, %2 the loader's own words, %3 the package.
inline constexpr const char* kLibraryNotLoaded =
    MediaText("MediaError", "%1 could not be loaded (%2). Install the Debian package %3.");

// Why a tune is refused, as the synthesiser tells it.
inline constexpr const char* kRefusalTicks =
    MediaText("MediaError", "its time is not counted in ticks a beat");
inline constexpr const char* kRefusalEvents = MediaText("MediaError", "it has more than %1 events");
inline constexpr const char* kRefusalNoNote = MediaText("MediaError", "it has no note");
inline constexpr const char* kRefusalChords =
    MediaText("MediaError", "it has too many notes at once");
inline constexpr const char* kRefusalUnreadable =
    MediaText("MediaError", "the synthesiser cannot read it");
inline constexpr const char* kRefusalNoTime = MediaText("MediaError", "it lasts no time");

// The libraries opened late, as the loader names them.
inline constexpr const char* kSynthLibrary = MediaText("MediaError", "The MIDI synthesiser");
inline constexpr const char* kServerLibrary = MediaText("MediaError", "The sound server's library");
inline constexpr const char* kSoundLibrary = MediaText("MediaError", "The sound library");

// Every message and part above, longest patterns first: an error that reached the window only
// as its English text is recognised by the first one it matches.
inline constexpr const char* kAll[] = {
    kTuneNotFound,  kTuneTooLarge,  kTuneNotMidi,     kTuneRefused,        kBalanceOutside,
    kRateOutside,   kNoSoundFont,   kSynthNotStarted, kSoundFontNotLoaded, kLibraryNotLoaded,
    kRefusalTicks,  kRefusalEvents, kRefusalNoNote,   kRefusalChords,      kRefusalUnreadable,
    kRefusalNoTime, kSynthLibrary,  kServerLibrary,   kSoundLibrary,
};
}  // namespace messages

// A message with its %1, %2… replaced by the arguments, in order.
inline std::string FormatMediaText(const std::string& message,
                                   const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const bool placeholder = message[i] == '%' && i + 1 < message.size() &&
                                 message[i + 1] >= '1' && message[i + 1] <= '9';
        const std::size_t index = placeholder ? static_cast<std::size_t>(message[i + 1] - '1') : 0;
        if (placeholder && index < arguments.size()) {
            text += arguments[index];
            ++i;
        } else {
            text += message[i];
        }
    }
    return text;
}

class MediaError : public std::runtime_error {
public:
    // One of the messages above and its arguments.
    MediaError(const char* message, std::vector<std::string> arguments)
        : std::runtime_error(FormatMediaText(message, arguments)),
          message_(message),
          arguments_(std::move(arguments)) {}
    // A text as it stands: an error told before and passed on.
    explicit MediaError(const std::string& text) : std::runtime_error(text) {}

    // The message with its placeholders, empty for a text passed on as it stands.
    const std::string& message() const { return message_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

private:
    std::string message_;
    std::vector<std::string> arguments_;
};

}  // namespace media
