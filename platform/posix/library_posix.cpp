#include "platform/library.h"

#include <dlfcn.h>

namespace platform {

HMODULE LoadLibraryA(const std::string& path, std::string& why) {
    // Bound at once, so that a library missing a symbol fails here with its
    // reason rather than at the first call; kept to itself, so that two
    // engines of different folders do not take each other's symbols.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        why = reason != nullptr ? reason : "";
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    return ::dlsym(module, name);
}

void FreeLibrary(HMODULE module) {
    ::dlclose(module);
}

}  // namespace platform
