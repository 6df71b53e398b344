// Preloaded into a program (LD_PRELOAD), or linked into a test program, answers dlopen of the
// library named in ZUMO_REFUSED_LIBRARY as the loader does for a file that is not there; every
// other call goes on to the loader.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    const char* refused = std::getenv("ZUMO_REFUSED_LIBRARY");
    if (file != nullptr && refused != nullptr && std::strcmp(file, refused) == 0) {
        // The loader's own failure, so that dlerror() says what it says for a missing file.
        return next(("/nonexistent/" + std::string(file)).c_str(), mode);
    }
    return next(file, mode);
}
