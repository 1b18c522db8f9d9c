/*
 * Answers questions about the process and its session through Win32: the current and application
 * folders, the processor count, the console, the temporary folder and a single-instance lock.
 * Paths are limited to MAX_PATH bytes.
 */
#include "platform/process.h"

#include <io.h>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

BOOL SetCurrentDirectoryA(const std::string& lpPathName) {
    const DWORD check = CheckPath(lpPathName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    // When the system refuses, its own reason stays as the last error.
    if (!::SetCurrentDirectoryA(lpPathName.c_str())) {
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

std::string GetCurrentDirectoryA() {
    char buffer[MAX_PATH];
    const ::DWORD length = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    // A length of at least the buffer's size is the size the system needs, so a path that is too
    // long yields an empty string.
    if (length == 0 || length >= sizeof buffer) {
        return std::string();
    }
    return std::string(buffer, length);
}

std::string ApplicationFolder() {
    char buffer[MAX_PATH];
    const ::DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // When the module path cannot be read in full, the current folder stands in for it.
    if (length == 0 || length >= sizeof buffer) {
        return GetCurrentDirectoryA();
    }
    return ParentFolder(std::string(buffer, length));
}

int ProcessorCount() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    // The count is at least 1.
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

bool StandardErrorIsTerminal() {
    ::DWORD mode = 0;
    // The call succeeds only on a console handle, so a pipe or a file gives false.
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The temporary folder is the user's own on Windows.
std::string UserRuntimeFile(const std::string& name) {
    char folder[MAX_PATH];
    const ::DWORD length = ::GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        // The bare name is returned, relative to the current folder.
        return name;
    }
    return win32::Join(std::string(folder, length), name);
}

// A named mutex of the session ("Local\"), held open until the process ends.
bool HoldInstanceLock(const std::string& name) {
    const ::HANDLE mutex = ::CreateMutexA(nullptr, FALSE, ("Local\\" + name).c_str());
    // A mutex that cannot be made does not stop the process from running.
    if (mutex == nullptr) {
        return true;
    }
    // ERROR_ALREADY_EXISTS means another process in the session holds the name, so this handle is
    // given up.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    return true;
}

}  // namespace platform
