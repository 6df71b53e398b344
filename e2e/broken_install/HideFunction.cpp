// Preloaded into a program (LD_PRELOAD), answers dlsym of the function named in
// ZUMO_HIDDEN_FUNCTION as the loader does for a library too old to have it; every other lookup
// goes on to the loader.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

using Find = void* (*)(void*, const char*);

// The loader's own dlsym, found by its version: a lookup by name would find this one.
Find LoadersFind() {
    static const Find next = [] {
        for (const char* version : {"GLIBC_2.34", "GLIBC_2.2.5"}) {
            if (void* found = dlvsym(RTLD_NEXT, "dlsym", version)) {
                return reinterpret_cast<Find>(found);
            }
        }
        return static_cast<Find>(nullptr);
    }();
    return next;
}

}  // namespace

// Only for the programs' own lookups (by handle or RTLD_DEFAULT): a lookup with RTLD_NEXT would
// start after this library rather than after its caller's.
extern "C" void* dlsym(void* handle, const char* name) noexcept {
    const char* hidden = std::getenv("ZUMO_HIDDEN_FUNCTION");
    if (hidden != nullptr && std::strcmp(name, hidden) == 0) {
        return nullptr;
    }
    return LoadersFind()(handle, name);
}
