/*
 * Loads libraries, looks up their symbols and frees them through the system loader. A failed load
 * reports the system's wording through `why`.
 */
#include "platform/library.h"

#include "platform/lasterror.h"
#include "platform/windows/win32.h"

namespace platform {

HMODULE LoadLibraryA(const std::string& path, std::string& why) {
    const HMODULE module = ::LoadLibraryA(path.c_str());
    if (module == nullptr) {
        // The last error is read before anything else can overwrite it.
        why = ErrorText(::GetLastError());
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    return reinterpret_cast<FARPROC>(::GetProcAddress(static_cast<::HMODULE>(module), name));
}

void FreeLibrary(HMODULE module) {
    ::FreeLibrary(static_cast<::HMODULE>(module));
}

}  // namespace platform
