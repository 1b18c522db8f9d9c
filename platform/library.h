// Shared libraries loaded at run time, under the Win32 names: the program
// loads its engine from its own folder this way.
#pragma once

#include <string>

namespace platform {

using HMODULE = void*;
using FARPROC = void*;

// The library at `path`, loaded (or the one already loaded there); null when
// it cannot be, with the system's reason in `why`.
HMODULE LoadLibraryA(const std::string& path, std::string& why);

// The address of the entry `name` of `module`; null when it has none.
FARPROC GetProcAddress(HMODULE module, const char* name);

// Unloads a library loaded by LoadLibraryA once its last load is undone.
void FreeLibrary(HMODULE module);

}  // namespace platform
