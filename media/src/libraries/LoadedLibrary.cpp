// Opens a library once and looks its functions up, global scope first.
#include "libraries/LoadedLibrary.h"

#include <dlfcn.h>

namespace media {

namespace {

// A definition the process already has in its global scope comes first, as it would before a
// linked library: a library preloaded to watch one of its calls still sees it. The library itself
// is opened local, so the global scope holds only what was there before it: the program's
// preloaded libraries.
void* FindFunction(void* handle, const char* name) {
    void* global = dlsym(RTLD_DEFAULT, name);
    return global != nullptr ? global : dlsym(handle, name);
}

void SetNone(const std::vector<LibraryFunction>& functions) {
    for (const LibraryFunction& function : functions) {
        function.set(nullptr);
    }
}

}  // namespace

LibraryLoad LoadLibrary(const LibraryDescription& library,
                        const std::vector<LibraryFunction>& functions) {
    // Never closed: the library's own threads (a device's, a synthesiser's voices) may run until
    // the process ends.
    void* handle = dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        SetNone(functions);
        return LibraryLoad(MediaMessage(
            messages::kLibraryNotLoaded,
            {library.what, why != nullptr ? why : std::string(library.file) + " cannot be opened",
             library.package}));
    }
    for (const LibraryFunction& function : functions) {
        void* address = FindFunction(handle, function.name);
        if (address == nullptr && function.need == FunctionNeed::kRequired) {
            SetNone(functions);
            return LibraryLoad(
                MediaMessage(messages::kLibraryTooOld,
                             {library.what, function.name, library.builtWith, library.package}));
        }
        function.set(address);
    }
    return {};
}

}  // namespace media
