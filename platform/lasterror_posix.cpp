/*
 * Keeps a per-thread, Win32-style last-error code and translates between POSIX errno values and
 * Win32 codes. ErrorFromErrno turns the errno of a failed call on a path into the nearest Win32
 * code, looking at the path's parent to split ENOENT. ErrorText goes the other way, wording a code
 * through strerror. The code is held per thread, so a failure on one thread never alters what
 * another reads.
 */
#include "platform/lasterror.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/paths.h"

namespace platform {

namespace {
// Each thread starts at ERROR_SUCCESS and sees only the codes it set itself.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD dwErrCode) {
    lastError = dwErrCode;
}

DWORD ErrorFromErrno(int err, const std::string& path) {
    switch (err) {
        case 0:
            return ERROR_SUCCESS;
        // ENOENT is split by the parent folder. When the parent is missing or is not a folder, the
        // path cannot be reached, giving ERROR_PATH_NOT_FOUND; otherwise only the last name is
        // missing. For /a/b/c with /a/b absent, the result is ERROR_PATH_NOT_FOUND.
        case ENOENT: {
            struct stat st {};
            const std::string parent = ParentFolder(path);
            if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                return ERROR_PATH_NOT_FOUND;
            }
            return ERROR_FILE_NOT_FOUND;
        }
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        // Opening a folder as a file is reported as a refusal of access.
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EFBIG:
            return ERROR_FILE_TOO_LARGE;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ELOOP:
            return ERROR_CANT_RESOLVE_FILENAME;
        case EAGAIN:
        // A busy or temporarily unavailable file reads as a sharing violation.
        case EBUSY:
            return ERROR_SHARING_VIOLATION;
        case ENOTSUP:
            return ERROR_NOT_SUPPORTED;
        case EIO:
            return ERROR_IO_DEVICE;
        // Any errno not listed becomes ERROR_GEN_FAILURE.
        default:
            return ERROR_GEN_FAILURE;
    }
}

std::string ErrorText(DWORD code) {
    // Each code worded as the POSIX error it stands for most often here.
    int err = 0;
    switch (code) {
        case ERROR_SUCCESS:
            err = 0;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            err = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
            err = EACCES;
            break;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            err = EEXIST;
            break;
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
            err = ENAMETOOLONG;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            err = ENOSPC;
            break;
        case ERROR_FILE_TOO_LARGE:
            err = EFBIG;
            break;
        case ERROR_WRITE_PROTECT:
            err = EROFS;
            break;
        case ERROR_DIR_NOT_EMPTY:
            err = ENOTEMPTY;
            break;
        case ERROR_NOT_SAME_DEVICE:
            err = EXDEV;
            break;
        case ERROR_TOO_MANY_OPEN_FILES:
            err = EMFILE;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
            err = ENOMEM;
            break;
        case ERROR_INVALID_PARAMETER:
            err = EINVAL;
            break;
        case ERROR_CANT_RESOLVE_FILENAME:
            err = ELOOP;
            break;
        case ERROR_SHARING_VIOLATION:
            // Two errnos map to this code, so it gets its own wording instead of either one's
            // strerror text.
            return "The file is in use by another program";
        case ERROR_NOT_SUPPORTED:
            err = ENOTSUP;
            break;
        case ERROR_DIRECTORY:
            err = ENOTDIR;
            break;
        default:
            // Codes not listed are worded as EIO.
            err = EIO;
            break;
    }
    return std::strerror(err);
}

}  // namespace platform
