/*
 * Answers GetDiskFreeSpaceExA from statvfs. The path is checked, resolved and required to be a
 * folder, and the block counts are then scaled to bytes for whichever of the three out-pointers
 * are given. Every failure sets the last error and returns FALSE; success sets ERROR_SUCCESS.
 */
#include "platform/volume.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/errno_posix.h"

namespace platform {

BOOL GetDiskFreeSpaceExA(const std::string& lpDirectoryName,
                         ULONGLONG* lpFreeBytesAvailableToCaller, ULONGLONG* lpTotalNumberOfBytes,
                         ULONGLONG* lpTotalNumberOfFreeBytes) {
    const DWORD check = CheckPath(lpDirectoryName);
    if (check != ERROR_SUCCESS) {
        // An empty path is reported as a missing path rather than with CheckPath's own code.
        SetLastError(lpDirectoryName.empty() ? ERROR_PATH_NOT_FOUND : check);
        return FALSE;
    }
    const std::string path = ResolvePath(lpDirectoryName);
    // statvfs answers for any entry, but the Win32 call takes folders only:
    // a file's path is refused as Windows refuses it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno, path));
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    struct statvfs vfs {};
    if (::statvfs(path.c_str(), &vfs) != 0) {
        SetLastError(ErrorFromErrno(errno, path));
        return FALSE;
    }
    // The block counts are in f_frsize units, with f_bsize used when that is zero; 1,000 available
    // blocks of 4,096 give 4,096,000 bytes.
    const ULONGLONG unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    // f_bavail leaves out the blocks reserved for the superuser, which f_bfree below still counts.
    if (lpFreeBytesAvailableToCaller != nullptr) {
        *lpFreeBytesAvailableToCaller = static_cast<ULONGLONG>(vfs.f_bavail) * unit;
    }
    if (lpTotalNumberOfBytes != nullptr) {
        *lpTotalNumberOfBytes = static_cast<ULONGLONG>(vfs.f_blocks) * unit;
    }
    if (lpTotalNumberOfFreeBytes != nullptr) {
        *lpTotalNumberOfFreeBytes = static_cast<ULONGLONG>(vfs.f_bfree) * unit;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
