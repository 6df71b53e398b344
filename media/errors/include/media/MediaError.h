// The error a media call raises when the player cannot carry it out: the message and arguments it
// was made of, which the windows show in the player's language, and an English text for logs.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace media {

// One of the media layer's messages: its English text, with %1, %2… where its arguments go, which
// is also the key the windows translate it by.
struct MediaMessageId {
    const char* english;
};

// Marks an English text of the media layer for the translation tools, which know this name (the
// layer has no toolkit of its own); `context` is where the windows look the text up.
constexpr MediaMessageId MediaText(const char* /*context*/, const char* english) {
    return {english};
}

// The context every message below is marked with.
inline constexpr const char* kMediaTextContext = "MediaError";

// The media layer's messages, in English, with %1, %2… where their arguments go.
namespace messages {
inline constexpr MediaMessageId kTuneNotFound = MediaText(
    "MediaError",
    "The tune \"%1\" was found neither in the working directory nor in the program's data folder "
    "(the folder share, then zumobuster, next to the program's own folder).");
inline constexpr MediaMessageId kTuneTooLarge =
    MediaText("MediaError", "The tune \"%1\" cannot be played: it is larger than %2 megabytes.");
inline constexpr MediaMessageId kTuneNotMidi =
    MediaText("MediaError", "The tune \"%1\" is not a MIDI file.");
// %2 is one of the refusals below.
inline constexpr MediaMessageId kTuneRefused =
    MediaText("MediaError", "The tune \"%1\" cannot be played: %2.");
inline constexpr MediaMessageId kBalanceOutside =
    MediaText("MediaError", "The balance %1 is not between minus 10000 and 10000.");
inline constexpr MediaMessageId kRateOutside =
    MediaText("MediaError", "The rate %1 is not between 0.01 and 100.");
inline constexpr MediaMessageId kNoSoundFont =
    MediaText("MediaError",
              "No General MIDI SoundFont was found to play the tune. Install the Debian package "
              "timgm6mb-soundfont.");
inline constexpr MediaMessageId kSynthNotStarted =
    MediaText("MediaError", "The MIDI synthesiser could not be started.");
inline constexpr MediaMessageId kSoundFontNotLoaded = MediaText(
    "MediaError",
    "The SoundFont \"%1\" could not be loaded. Install the Debian package timgm6mb-soundfont.");
// %1 is one of the library names below, %2 the loader's own words, %3 the package.
inline constexpr MediaMessageId kLibraryNotLoaded =
    MediaText("MediaError", "%1 could not be loaded (%2). Install the Debian package %3.");
// %1 is one of the library names below, %2 the function it lacks, %3 the version the program was
// built with, %4 the package.
inline constexpr MediaMessageId kLibraryTooOld = MediaText(
    "MediaError",
    "%1 is too old: it has no function %2. Install version %3 or later of the Debian package %4.");

// Why a tune is refused, as the synthesiser tells it.
inline constexpr MediaMessageId kRefusalTicks =
    MediaText("MediaError", "its time is not counted in ticks a beat");
inline constexpr MediaMessageId kRefusalEvents =
    MediaText("MediaError", "it has more than %1 events");
inline constexpr MediaMessageId kRefusalNoNote = MediaText("MediaError", "it has no note");
inline constexpr MediaMessageId kRefusalChords =
    MediaText("MediaError", "it has too many notes at once");
inline constexpr MediaMessageId kRefusalUnreadable =
    MediaText("MediaError", "the synthesiser cannot read it");
inline constexpr MediaMessageId kRefusalNoTime = MediaText("MediaError", "it lasts no time");

// The libraries opened late, as the loader names them.
inline constexpr MediaMessageId kSynthLibrary = MediaText("MediaError", "The MIDI synthesiser");
inline constexpr MediaMessageId kServerLibrary =
    MediaText("MediaError", "The sound server's library");
inline constexpr MediaMessageId kSoundLibrary = MediaText("MediaError", "The sound library");
inline constexpr MediaMessageId kAlsaLibrary = MediaText("MediaError", "ALSA's library");

// Every message above, so that a test can see each one translated.
inline constexpr MediaMessageId kAll[] = {
    kTuneNotFound,      kTuneTooLarge,  kTuneNotMidi,     kTuneRefused,        kBalanceOutside,
    kRateOutside,       kNoSoundFont,   kSynthNotStarted, kSoundFontNotLoaded, kLibraryNotLoaded,
    kLibraryTooOld,     kRefusalTicks,  kRefusalEvents,   kRefusalNoNote,      kRefusalChords,
    kRefusalUnreadable, kRefusalNoTime, kSynthLibrary,    kServerLibrary,      kSoundLibrary,
    kAlsaLibrary,
};
}  // namespace messages

// A message as it was made, to be translated where it is shown: one of the messages above with its
// arguments, each a text shown as it stands (a file's name, a number) or a message of its own (a
// refusal, a library's name); or a text alone, shown as it stands.
class MediaMessage {
public:
    // None: what a tune that is not refused is told.
    MediaMessage() = default;
    // Not explicit, so that a list of arguments reads as it would be said: {file, refusal}.
    MediaMessage(MediaMessageId message, std::vector<MediaMessage> arguments = {})
        : message_(message.english), arguments_(std::move(arguments)) {}
    MediaMessage(std::string text) : text_(std::move(text)) {}
    MediaMessage(const char* text) : text_(text) {}

    bool empty() const { return message_ == nullptr && text_.empty(); }
    // The English message with its placeholders, the key to its translation; null for a text
    // shown as it stands.
    const char* message() const { return message_; }
    // The text shown as it stands, when there is no message.
    const std::string& text() const { return text_; }
    const std::vector<MediaMessage>& arguments() const { return arguments_; }

    // In English, every argument in its place: for logs and the standard error stream. %1, %2…
    // are replaced in one pass, so that an argument holding "%2" stays as it is.
    std::string English() const {
        if (message_ == nullptr) {
            return text_;
        }
        std::string english;
        for (const char* at = message_; *at != '\0'; ++at) {
            const bool placeholder = at[0] == '%' && at[1] >= '1' && at[1] <= '9';
            const auto index = placeholder ? static_cast<std::size_t>(at[1] - '1') : 0;
            if (placeholder && index < arguments_.size()) {
                english += arguments_[index].English();
                ++at;
            } else {
                english += *at;
            }
        }
        return english;
    }

private:
    const char* message_ = nullptr;
    std::string text_;
    std::vector<MediaMessage> arguments_;
};

class MediaError : public std::runtime_error {
public:
    explicit MediaError(MediaMessage message)
        : std::runtime_error(message.English()), message_(std::move(message)) {}
    MediaError(MediaMessageId message, std::vector<MediaMessage> arguments)
        : MediaError(MediaMessage(message, std::move(arguments))) {}

    // What the window translates.
    const MediaMessage& message() const { return message_; }

private:
    MediaMessage message_;
};

}  // namespace media
