// Loaded into a Qt program with LD_PRELOAD by the benchmark, so the real programs are measured
// unchanged: notes when the first window has been painted and the event loop has caught up
// with everything queued before (the guide's first Run included), then ends the program, after
// pressing a key and playing on for a while when asked to.
//   ZUMO_PROBE_OUT=file            where the times (CLOCK_MONOTONIC, ns) are written: the
//                                  application made, the first paint, ready
//   ZUMO_PROBE_NOTE=file           also wait for the first audio block that is not silence, as
//                                  the program hands it to the SDL device, and write its time
//                                  there; the program ends once both are known
//   ZUMO_PROBE_KEY=F5              a key pressed on the window once it is ready; the time its
//                                  handling took is added to the file, in ns
//   ZUMO_PROBE_PLAY_SECONDS=30     how long the program runs on after that
//   ZUMO_PROBE_SMAPS=file          at the end of play, the resident kilobytes of each mapping
//                                  of /proc/self/smaps, summed by name: "kB name" lines
#include <SDL2/SDL_audio.h>
#include <dlfcn.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

QWidget* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

long long applicationAt = 0;
long long paintedAt = 0;
// The first of the two ends the other one waits for when the first note is asked for.
std::atomic<int> endsSeen{0};

// Ends the program once the ready time and, when asked for, the first note are written.
void OneEndSeen() {
    const int needed = std::getenv("ZUMO_PROBE_NOTE") != nullptr ? 2 : 1;
    if (endsSeen.fetch_add(1) + 1 >= needed) {
        _exit(0);
    }
}

// Resident kilobytes by mapping name: a library's file, [heap], [stack], or [anon] for the
// nameless ones (large allocations among them).
void WriteResidentByMapping(const char* path) {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> residentKb;
    std::string line;
    std::string name;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            long kb = 0;
            fields >> kb;
            residentKb[name] += kb;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string permissions, offset, device, inode;
            fields >> permissions >> offset >> device >> inode;
            name.clear();
            std::getline(fields >> std::ws, name);
            const std::size_t slash = name.rfind('/');
            name =
                name.empty() ? "[anon]" : name.substr(slash == std::string::npos ? 0 : slash + 1);
        }
    }
    if (std::FILE* out = std::fopen(path, "w")) {
        for (const auto& [mapping, kb] : residentKb) {
            std::fprintf(out, "%ld %s\n", kb, mapping.c_str());
        }
        std::fclose(out);
    }
}

void Ready() {
    const long long readyAt = MonotonicNanoseconds();
    if (const char* path = std::getenv("ZUMO_PROBE_OUT")) {
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld %lld %lld\n", applicationAt, paintedAt, readyAt);
            std::fclose(out);
        }
    }
    const char* seconds = std::getenv("ZUMO_PROBE_PLAY_SECONDS");
    if (seconds == nullptr) {
        // A program that never plays a note is not waited for long.
        QTimer::singleShot(10000, [] { _exit(3); });
        OneEndSeen();
        return;
    }
    const char* key = std::getenv("ZUMO_PROBE_KEY");
    if (key != nullptr && QByteArray(key) == "F5" && ShownWindow() != nullptr) {
        const long long pressedAt = MonotonicNanoseconds();
        QTest::keyClick(ShownWindow(), Qt::Key_F5);
        const char* path = std::getenv("ZUMO_PROBE_OUT");
        if (std::FILE* out = path != nullptr ? std::fopen(path, "a") : nullptr) {
            std::fprintf(out, "%lld\n", MonotonicNanoseconds() - pressedAt);
            std::fclose(out);
        }
    }
    // Ends without the program's own shutdown: nothing is saved, the peak is already reached.
    QTimer::singleShot(std::atoi(seconds) * 1000, [] {
        if (const char* path = std::getenv("ZUMO_PROBE_SMAPS")) {
            WriteResidentByMapping(path);
        }
        _exit(0);
    });
}

// The program's own callback, and the first block it fills with something other than silence.
SDL_AudioCallback programCallback = nullptr;
void* programUserdata = nullptr;
std::atomic<bool> noteHeard{false};

void WatchForTheFirstNote(void*, Uint8* stream, int bytes) {
    programCallback(programUserdata, stream, bytes);
    if (noteHeard.load(std::memory_order_relaxed)) {
        return;
    }
    const auto* samples = reinterpret_cast<const float*>(stream);
    for (int sample = 0; sample < bytes / int(sizeof(float)); ++sample) {
        if (samples[sample] != 0.0f) {
            const long long heardAt = MonotonicNanoseconds();
            noteHeard = true;
            if (std::FILE* out = std::fopen(std::getenv("ZUMO_PROBE_NOTE"), "w")) {
                std::fprintf(out, "%lld\n", heardAt);
                std::fclose(out);
            }
            OneEndSeen();
            return;
        }
    }
}

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            seen_ = true;
            paintedAt = MonotonicNanoseconds();
            // Queued behind everything the program queued before its window was painted.
            QMetaObject::invokeMethod(qApp, &Ready, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void InstallWatcher() {
    applicationAt = MonotonicNanoseconds();
    qApp->installEventFilter(new FirstPaintWatcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)

// Stands in for SDL's own and puts the watch between the device and the program's callback when
// the first note is asked for. The programs open SDL themselves, after their window shows, and
// look for each SDL function among the preloaded ones first: SDL is already in when this is
// called, as the library they opened.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int isCapture,
                                                 const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowedChanges) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static const auto sdlOpen = reinterpret_cast<Open>(
        dlsym(dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD), "SDL_OpenAudioDevice"));
    if (std::getenv("ZUMO_PROBE_NOTE") == nullptr || desired == nullptr ||
        desired->callback == nullptr || desired->format != AUDIO_F32SYS) {
        return sdlOpen(device, isCapture, desired, obtained, allowedChanges);
    }
    programCallback = desired->callback;
    programUserdata = desired->userdata;
    SDL_AudioSpec watched = *desired;
    watched.callback = &WatchForTheFirstNote;
    watched.userdata = nullptr;
    return sdlOpen(device, isCapture, &watched, obtained, allowedChanges);
}
