// The system's headers for the Windows backend's sources, included after the
// layer's own. From here on the system's macros (TRUE, ERROR_*,
// FILE_ATTRIBUTE_*, MAX_PATH, ...) stand for the layer's constants of the
// same name and value. The two records the layer defines under a name that
// <windows.h> makes a macro keep the layer's meaning: WIN32_FIND_DATA and
// SHFILEOPSTRUCT are the layer's records, the system's are named with their
// "A" ending (WIN32_FIND_DATAA, SHFILEOPSTRUCTA).
#pragma once

#include "platform/attributes.h"
#include "platform/lasterror.h"
#include "platform/win32types.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>
#include <shlobj.h>

#undef WIN32_FIND_DATA
#undef SHFILEOPSTRUCT

#include <string>

namespace platform::win32 {

// Whether `c` parts two components of a path: Windows takes both slashes.
constexpr bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// `path` with every '/' turned into '\\', for the functions that take only
// the system's own separator (the shell's).
std::string WithBackslashes(std::string path);

// `path` made full from the current folder, as the system makes it; empty
// when it cannot be (longer than MAX_PATH).
std::string FullPath(const std::string& path);

// FALSE with the last error set to `code`.
inline BOOL Fail(DWORD code) {
    platform::SetLastError(code);
    return FALSE;
}

// TRUE with no last error when the system's call was `done`; otherwise FALSE
// with the system's reason left as the last error.
inline BOOL Answer(bool done) {
    if (done) {
        platform::SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    return FALSE;
}

// `folder` and `name` joined by one separator.
std::string Join(const std::string& folder, const std::string& name);

// The identity of the entry `path`; with `followLink`, of what a link there
// leads to, otherwise of the link itself. False, with the last error set,
// when it cannot be examined.
bool IdentityOf(const std::string& path, bool followLink, platform::FileIdentity& identity);

// The layer's file time of the system's, and back.
inline ::FILETIME ToSystem(const platform::FILETIME& time) {
    return {time.dwLowDateTime, time.dwHighDateTime};
}
inline platform::FILETIME FromSystem(const ::FILETIME& time) {
    return {time.dwLowDateTime, time.dwHighDateTime};
}

}  // namespace platform::win32
