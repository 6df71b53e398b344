// Tries the default output's backends in order, and keeps the silent output's pace meanwhile.
#include "output/SystemOutput.h"

#include "format/StreamFormat.h"
#include "media/MediaError.h"

namespace media {

SystemOutput::SystemOutput(const std::vector<BackendMaker>& order, int framesPerBuffer,
                           BlockSource& source)
    : silent_(framesPerBuffer, stream::kSampleRate, source) {
    for (const BackendMaker& make : order) {
        backends_.push_back(make(source));
    }
}

SystemOutput::~SystemOutput() {
    Close();
}

bool SystemOutput::OpenDefault() {
    // A lost device must go, with its driver or connection, before its system can be looked for
    // again.
    CloseDefault();
    try {
        return OpenFirstFound();
    } catch (const MediaError& missingLibrary) {
        // A sound library that cannot be loaded is a broken install, told like any failed open:
        // the output plays silently and tries again.
        lastError_ = missingLibrary.what();
        return false;
    }
}

bool SystemOutput::OpenFirstFound() {
    for (const std::unique_ptr<Backend>& backend : backends_) {
        const Backend::Found found = backend->Open();
        if (found == Backend::Found::kAbsent) {
            lastError_ = backend->LastError();
            continue;
        }
        if (found == Backend::Found::kRefused) {
            lastError_ = backend->LastError();
            return false;
        }
        const bool wasSilent = playing_ == &silent_;
        silent_.Close();
        playing_ = nullptr;
        if (backend->Start()) {
            playing_ = backend.get();
            return true;
        }
        lastError_ = backend->LastError();
        if (wasSilent) {
            OpenSilent();
        }
        return false;
    }
    return false;
}

bool SystemOutput::OpenSilent() {
    CloseDefault();
    silent_.Start();
    playing_ = &silent_;
    return true;
}

void SystemOutput::CloseDefault() {
    for (const std::unique_ptr<Backend>& backend : backends_) {
        backend->Close();
    }
    if (playing_ != &silent_) {
        playing_ = nullptr;
    }
}

void SystemOutput::Close() {
    silent_.Close();
    CloseDefault();
    playing_ = nullptr;
}

bool SystemOutput::StillPlaying() {
    return playing_ != nullptr && playing_->StillPlaying();
}

std::string SystemOutput::Name() {
    return playing_ != nullptr ? playing_->Name() : "none";
}

std::chrono::microseconds SystemOutput::QueuedLatency() const {
    // Any thread: the server's stream keeps its own figure in an atomic, negative when closed.
    for (const std::unique_ptr<Backend>& backend : backends_) {
        const std::chrono::microseconds queued = backend->QueuedLatency();
        if (queued.count() >= 0) {
            return queued;
        }
    }
    return std::chrono::microseconds(-1);
}

}  // namespace media
