/*
 * Path helpers for the Windows backend: turning slashes into backslashes, making paths full and
 * joining a folder and a name.
 */
#include "platform/windows/win32.h"

namespace platform {

namespace win32 {

std::string WithBackslashes(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    // GetFullPathNameA answers the size it needs when the buffer is too small, so length >=
    // MAX_PATH means the path did not fit, and that gives empty, as 0 does.
    const ::DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length == 0 || length >= sizeof full ? std::string() : std::string(full, length);
}

std::string Join(const std::string& folder, const std::string& name) {
    // E.g. "C:\\a\\" and "b" give "C:\\a\\b"; "C:\\a" gets kPathSeparator added; an empty folder
    // gives the separator before the name.
    if (!folder.empty() && IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

}  // namespace win32

}  // namespace platform
