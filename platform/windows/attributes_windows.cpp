#include "platform/attributes.h"

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

DWORD GetFileAttributesA(const std::string& lpFileName) {
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return INVALID_FILE_ATTRIBUTES;
    }
    return ::GetFileAttributesA(lpFileName.c_str());
}

BOOL SetFileAttributesA(const std::string& lpFileName, DWORD dwFileAttributes) {
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    return ::SetFileAttributesA(lpFileName.c_str(), dwFileAttributes) ? TRUE : FALSE;
}

// What `path` names, a link followed to its target as on POSIX, so that a
// link back up a tree shows the identity of the folder it leads to.
bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
    return win32::IdentityOf(path, true, identity);
}

namespace win32 {

// Opened for no access at all, so that no sharing mode of another's open
// refuses it, and asked for its volume and index.
bool IdentityOf(const std::string& path, bool followLink, FileIdentity& identity) {
    const ::HANDLE entry = ::CreateFileA(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
        nullptr);
    if (entry == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(entry, &info) != 0;
    const ::DWORD error = ::GetLastError();
    ::CloseHandle(entry);
    if (!known) {
        ::SetLastError(error);
        return false;
    }
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

}  // namespace win32

}  // namespace platform
