// A shared library opened with dlopen, for the life of the process, and its functions found by
// name: how the programs take in the sound libraries only once their window is up.
#pragma once

#include <string>
#include <vector>

#include "media/MediaError.h"

// Each library's header lists the functions the engine calls once, as X(name, kRequired) or
// X(name, kOptional), and declares a pointer of the function's own type for each, named as the
// function, in a namespace of its own (media::pulse::pa_stream_write): the library's header checks
// every call's arguments, and a call costs what a call into a linked library does. The pointers
// are set once, by the library's Load, before any thread that calls them starts or after it has
// called Load itself. A required function missing refuses the whole library (it is older than the
// program needs); an optional one stays null, and its caller does without it.
#define ZUMO_DECLARE_FUNCTION(name, need) extern decltype(&::name) name;
#define ZUMO_DEFINE_FUNCTION(name, need) decltype(&::name) name = nullptr;
// One entry of the list LoadLibrary walks: the name to look up, whether it is required, and how
// to set the pointer declared above, typed as the function.
#define ZUMO_LIST_FUNCTION(name, need)                                                \
    ::media::LibraryFunction{#name, ::media::FunctionNeed::need, [](void* address) {  \
                                 name = reinterpret_cast<decltype(&::name)>(address); \
                             }},

namespace media {

enum class FunctionNeed { kRequired, kOptional };

struct LibraryFunction {
    const char* name;
    FunctionNeed need;
    // Sets the function's pointer; null when it is missing, or when the library is refused.
    void (*set)(void* address);
};

// What the user is told of a library: what it is, the file opened, the Debian package that
// brings it, and the version the program was built with (whose header declares every function
// listed), named when the one installed lacks a required function.
struct LibraryDescription {
    MediaMessageId what;
    const char* file;
    const char* package;
    const char* builtWith;
};

// The outcome of one library's load: nothing when it can be used, else why not.
class LibraryLoad {
public:
    LibraryLoad() = default;
    explicit LibraryLoad(MediaMessage refusal) : refusal_(std::move(refusal)) {}

    bool usable() const { return refusal_.empty(); }
    // Throws the MediaError that says why the library cannot be used.
    void ThrowIfRefused() const {
        if (!usable()) {
            throw MediaError(refusal_);
        }
    }

private:
    MediaMessage refusal_;
};

// Opens the library and sets every listed function's pointer. When the library cannot be opened
// or lacks a required function, every pointer is left null and the load says why: the package to
// install, or that the installed one is too old. Called once per library, from the once-guard of
// that library's own Load (a function-local static), so its pointers are written only there.
LibraryLoad LoadLibrary(const LibraryDescription& library,
                        const std::vector<LibraryFunction>& functions);

}  // namespace media
