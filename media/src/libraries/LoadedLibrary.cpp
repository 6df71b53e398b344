// Opens a library once and looks its functions up, global scope first.
#include "libraries/LoadedLibrary.h"

#include <dlfcn.h>

namespace media {

LoadedLibrary::LoadedLibrary(const char* name) : name_(name) {
    // Never closed: the library's own threads (a device's, a synthesiser's voices) may run until
    // the process ends.
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : name_ + " cannot be opened";
    }
}

void* LoadedLibrary::FindAddress(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    // The library itself is opened local, so the global scope holds only what was there before
    // it: the program's preloaded libraries.
    void* global = dlsym(RTLD_DEFAULT, name);
    void* found = global != nullptr ? global : dlsym(handle_, name);
    if (found == nullptr && error_.empty()) {
        error_ = name_ + " has no function " + name;
    }
    return found;
}

}  // namespace media
