// A shared library opened with dlopen, for the life of the process, and its functions found by
// name: how the programs take in the libraries they need only once their window is up.
#pragma once

#include <string>

#include "media/MediaError.h"

namespace media {

class LoadedLibrary {
public:
    // Opens the library; when it cannot be opened, error() says why.
    explicit LoadedLibrary(const char* name);

    // The function called `name`, typed as `own`, this program's definition of the same name
    // that passes its calls on. A definition the process already has in its global scope comes
    // first, as it would before a linked library: a library preloaded to watch one of its calls
    // still sees it. `own` itself is never in that scope (a program does not export it), but is
    // skipped all the same, since finding it would make a call that never ends. Null when the
    // function is missing; error() then names the first one missing.
    template <typename Function>
    Function Find(const char* name, Function own) {
        return reinterpret_cast<Function>(FindAddress(name, reinterpret_cast<void*>(own)));
    }

    // Empty while everything asked for was found.
    const std::string& error() const { return error_; }

private:
    void* FindAddress(const char* name, void* own);

    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

// A library's functions, found once per process by the first caller (a static's initialisation
// is thread-safe) and afterwards only read. `Table` holds a member per function and `find` looks
// each of them up in the library. Throws MediaError, naming `what` and the Debian package that
// brings the library, when the library or one of the functions is missing.
template <typename Table>
const Table& LoadOnce(const char* library, void (*find)(LoadedLibrary&, Table&), const char* what,
                      const char* package) {
    struct Loaded {
        Table table;
        std::string error;
    };
    static const Loaded loaded = [&] {
        Loaded result;
        LoadedLibrary opened(library);
        find(opened, result.table);
        result.error = opened.error();
        return result;
    }();
    if (!loaded.error.empty()) {
        throw MediaError(messages::kLibraryNotLoaded, {what, loaded.error, package});
    }
    return loaded.table;
}

}  // namespace media
