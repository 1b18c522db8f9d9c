#include "platform/entries.h"

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// ERROR_SUCCESS when `path` may be handed to the system; an empty path names
// no folder on the way, as the system answers for one.
DWORD Checked(const std::string& path) {
    const DWORD check = CheckPath(path);
    return check == ERROR_INVALID_NAME && path.empty() ? ERROR_PATH_NOT_FOUND : check;
}

}  // namespace

BOOL CreateDirectoryExA(const std::string& lpTemplateDirectory, const std::string& lpNewDirectory,
                        const SECURITY_ATTRIBUTES*) {
    const DWORD check = Checked(lpNewDirectory);
    if (check != ERROR_SUCCESS) {
        return win32::Fail(check);
    }
    if (lpTemplateDirectory.empty()) {
        return win32::Answer(::CreateDirectoryA(lpNewDirectory.c_str(), nullptr) != 0);
    }
    // A template that cannot be read makes nothing (Wine would make the
    // folder without it).
    if (::GetFileAttributesA(lpTemplateDirectory.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    return win32::Answer(
        ::CreateDirectoryExA(lpTemplateDirectory.c_str(), lpNewDirectory.c_str(), nullptr) != 0);
}

// The shell's call takes only a full path with the system's separator: a
// relative one is made full from the current folder first.
int32_t SHCreateDirectoryExA(int32_t, const std::string& pszPath, const SECURITY_ATTRIBUTES*) {
    if (pszPath.empty()) {
        SetLastError(ERROR_BAD_PATHNAME);
        return ERROR_BAD_PATHNAME;
    }
    const DWORD check = CheckPath(pszPath);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return static_cast<int32_t>(check);
    }
    const std::string full = win32::FullPath(win32::WithBackslashes(pszPath));
    if (full.empty()) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return ERROR_FILENAME_EXCED_RANGE;
    }
    const int answer = ::SHCreateDirectoryExA(nullptr, full.c_str(), nullptr);
    SetLastError(static_cast<DWORD>(answer));
    return answer;
}

BOOL DeleteFileA(const std::string& lpFileName) {
    const DWORD check = Checked(lpFileName);
    if (check != ERROR_SUCCESS) {
        return win32::Fail(check);
    }
    return win32::Answer(::DeleteFileA(lpFileName.c_str()) != 0);
}

BOOL RemoveDirectoryA(const std::string& lpPathName) {
    const DWORD check = Checked(lpPathName);
    if (check != ERROR_SUCCESS) {
        return win32::Fail(check);
    }
    return win32::Answer(::RemoveDirectoryA(lpPathName.c_str()) != 0);
}

BOOL CopyFileA(const std::string& lpExistingFileName, const std::string& lpNewFileName,
               BOOL bFailIfExists) {
    return CopyFileExA(lpExistingFileName, lpNewFileName, nullptr, nullptr, nullptr,
                       bFailIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL CopyFileExA(const std::string& lpExistingFileName, const std::string& lpNewFileName,
                 const void* lpProgressRoutine, const void* lpData, const BOOL* pbCancel,
                 DWORD dwCopyFlags) {
    if (lpProgressRoutine != nullptr || lpData != nullptr || pbCancel != nullptr) {
        return win32::Fail(ERROR_INVALID_PARAMETER);
    }
    DWORD check = Checked(lpExistingFileName);
    if (check == ERROR_SUCCESS) {
        check = Checked(lpNewFileName);
    }
    if (check != ERROR_SUCCESS) {
        return win32::Fail(check);
    }
    // A read-only destination is refused before a byte is copied, as
    // Windows refuses it; Wine keeps the bit as permissions that its root
    // user would pass.
    const ::DWORD target = ::GetFileAttributesA(lpNewFileName.c_str());
    if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_READONLY) != 0 &&
        (target & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return win32::Fail(ERROR_ACCESS_DENIED);
    }
    return win32::Answer(::CopyFileExA(lpExistingFileName.c_str(), lpNewFileName.c_str(), nullptr,
                                       nullptr, nullptr, dwCopyFlags) != 0);
}

BOOL MoveFileExA(const std::string& lpExistingFileName, const std::string& lpNewFileName,
                 DWORD dwFlags) {
    DWORD check = Checked(lpExistingFileName);
    if (check == ERROR_SUCCESS) {
        check = Checked(lpNewFileName);
    }
    if (check != ERROR_SUCCESS) {
        return win32::Fail(check);
    }
    return win32::Answer(
        ::MoveFileExA(lpExistingFileName.c_str(), lpNewFileName.c_str(), dwFlags) != 0);
}

}  // namespace platform
