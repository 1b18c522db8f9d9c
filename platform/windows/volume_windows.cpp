#include "platform/volume.h"

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

BOOL GetDiskFreeSpaceExA(const std::string& lpDirectoryName,
                         ULONGLONG* lpFreeBytesAvailableToCaller, ULONGLONG* lpTotalNumberOfBytes,
                         ULONGLONG* lpTotalNumberOfFreeBytes) {
    const DWORD check = CheckPath(lpDirectoryName);
    if (check != ERROR_SUCCESS) {
        // An empty path names no folder on the way, as for every other call.
        SetLastError(lpDirectoryName.empty() ? ERROR_PATH_NOT_FOUND : check);
        return FALSE;
    }
    // The system answers for a file's path too; the call is for folders.
    const ::DWORD attributes = ::GetFileAttributesA(lpDirectoryName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER free;
    if (!::GetDiskFreeSpaceExA(lpDirectoryName.c_str(), &available, &total, &free)) {
        return FALSE;
    }
    if (lpFreeBytesAvailableToCaller != nullptr) {
        *lpFreeBytesAvailableToCaller = available.QuadPart;
    }
    if (lpTotalNumberOfBytes != nullptr) {
        *lpTotalNumberOfBytes = total.QuadPart;
    }
    if (lpTotalNumberOfFreeBytes != nullptr) {
        *lpTotalNumberOfFreeBytes = free.QuadPart;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
