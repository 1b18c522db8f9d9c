#include "platform/lasterror.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/paths.h"
#include "platform/posix/errno_posix.h"

namespace platform {

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD dwErrCode) {
    lastError = dwErrCode;
}

namespace {

// The POSIX errors and the Win32 codes they stand for, read both ways: an
// errno becomes the code of its first row, and a code is worded as the errno
// of its first row (a row there only for the wording comes after the row
// that maps its errno).
constexpr struct {
    int err;
    DWORD code;
} kErrors[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_DIRECTORY},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EEXIST, ERROR_FILE_EXISTS},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENAMETOOLONG, ERROR_INVALID_NAME},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENOSPC, ERROR_HANDLE_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EAGAIN, ERROR_SHARING_VIOLATION},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EIO, ERROR_IO_DEVICE},
};

}  // namespace

DWORD ErrorFromErrno(int err, const std::string& path) {
    // A missing name is a missing file in a folder that exists, and a
    // missing path otherwise.
    if (err == ENOENT) {
        struct stat st {};
        const std::string parent = ParentFolder(path);
        return ::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ? ERROR_PATH_NOT_FOUND
                                                                        : ERROR_FILE_NOT_FOUND;
    }
    for (const auto& row : kErrors) {
        if (row.err == err) {
            return row.code;
        }
    }
    return ERROR_GEN_FAILURE;
}

std::string ErrorText(DWORD code) {
    // strerror's wording of EAGAIN ("Resource temporarily unavailable")
    // says nothing of what a sharing violation is.
    if (code == ERROR_SHARING_VIOLATION) {
        return "The file is in use by another program";
    }
    for (const auto& row : kErrors) {
        if (row.code == code) {
            return std::strerror(row.err);
        }
    }
    return std::strerror(EIO);
}

}  // namespace platform
