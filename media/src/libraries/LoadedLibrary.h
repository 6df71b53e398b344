// A shared library opened with dlopen, for the life of the process, and its functions found by
// name: how the programs take in the sound libraries only once their window is up.
#pragma once

#include <string>

#include "media/MediaError.h"

// Each library's header lists the functions the engine calls once, as X(name), and declares a
// pointer of the function's own type for each, named as the function, in a namespace of its own
// (media::pulse::pa_stream_write): the library's header checks every call's arguments, and a
// call costs what a call into a linked library does. The pointers are set once, by the library's
// Load, before any thread that calls them starts or after it has called Load itself.
#define ZUMO_DECLARE_FUNCTION(name) extern decltype(&::name) name;
#define ZUMO_DEFINE_FUNCTION(name) decltype(&::name) name = nullptr;
#define ZUMO_FIND_FUNCTION(name) name = library.Find<decltype(&::name)>(#name);

namespace media {

class LoadedLibrary {
public:
    // Opens the library; when it cannot be opened, error() says why.
    explicit LoadedLibrary(const char* name);

    // The function called `name`, typed as `Function`. A definition the process already has in
    // its global scope comes first, as it would before a linked library: a library preloaded to
    // watch one of its calls still sees it. Null when the function is missing; error() then
    // names the first one missing.
    template <typename Function>
    Function Find(const char* name) {
        return reinterpret_cast<Function>(FindAddress(name));
    }

    // Empty while everything asked for was found.
    const std::string& error() const { return error_; }

private:
    void* FindAddress(const char* name);

    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

// Opens `library` and has `find` set its function pointers, once per process, by the first
// caller (a static's initialisation is thread-safe, and every later caller sees the pointers
// set). Throws MediaError, naming `what` and the Debian package that brings the library, when
// the library or one of its functions is missing; each later call throws it again.
template <typename Find>
void LoadOnce(const char* library, Find find, const char* what, const char* package) {
    static const std::string error = [&] {
        LoadedLibrary opened(library);
        find(opened);
        return opened.error();
    }();
    if (!error.empty()) {
        throw MediaError(messages::kLibraryNotLoaded, {what, error, package});
    }
}

}  // namespace media
