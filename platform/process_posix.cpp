/*
 * Gives the current-folder and program-folder services on POSIX, and reports each failure through
 * the layer's Win32-style last error.
 */
#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/lasterror.h"
#include "platform/paths.h"

namespace platform {

BOOL SetCurrentDirectoryA(const std::string& lpPathName) {
    const DWORD check = CheckPath(lpPathName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    const std::string path = ResolvePath(lpPathName);
    if (::chdir(path.c_str()) != 0) {
        // A missing folder becomes ERROR_FILE_NOT_FOUND directly, and any other errno goes through
        // ErrorFromErrno with the resolved path.
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, path));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

std::string GetCurrentDirectoryA() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) {
        SetLastError(ErrorFromErrno(errno, "."));
        return std::string();
    }
    return buffer;
}

std::string ApplicationFolder() {
    char buffer[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    const ssize_t len = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // Where /proc/self/exe cannot be read, the current folder stands in instead. That is empty if
    // getcwd fails too.
    if (len <= 0) {
        return GetCurrentDirectoryA();
    }
    return ParentFolder(std::string(buffer, static_cast<size_t>(len)));
}

}  // namespace platform
