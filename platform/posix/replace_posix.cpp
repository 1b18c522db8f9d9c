// SharedFile::Replace: a file's content replaced whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/entry_posix.h"
#include "platform/posix/errno_posix.h"
#include "platform/posix/io_posix.h"
#include "platform/sharedfile.h"

namespace platform {

namespace {

bool Fail(int err, const std::string& path, DWORD& error) {
    error = ErrorFromErrno(err, path);
    SetLastError(error);
    return false;
}

// Closes `fd`, answering whether what was written to it was committed.
bool CloseCommitted(int fd) {
    return ::close(fd) == 0 || errno == EINTR;
}

// Writes `bytes` to a new file beside `path` and renames it over `path`.
// `old` is the file it replaces, open as `oldFd`, or null for a new name: the
// new file then gets the permissions any new file would.
bool WriteBeside(const std::string& path, std::string_view bytes, int oldFd, const struct stat* old,
                 DWORD& error) {
    const std::string temporary = TemporaryNameBeside(path);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
    if (fd < 0) {
        return Fail(errno, path, error);
    }
    bool ok = true;
    if (old != nullptr) {
        char stored[256];
        const ssize_t len = ::fgetxattr(oldFd, kDosAttribName, stored, sizeof stored);
        if (len >= 0) {
            ::fsetxattr(fd, kDosAttribName, stored, static_cast<size_t>(len), 0);
        }
        // Another's file keeps its owner where this process may give it
        // (root); elsewhere it becomes this user's, as any rewrite would.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) {
            ok = false;
        }
        ok = ok && ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ok = CloseCommitted(fd) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    const int failure = ok ? errno : err;
    ::unlink(temporary.c_str());
    return Fail(failure, path, error);
}

// Writes `bytes` over the file open as `fd` itself and cuts it after them:
// for a file that must stay the same file. A regular file is first given the
// room for its new size, so that a full disk refuses the write before any
// of the old content is overwritten.
bool WriteInPlace(int fd, const std::string& path, std::string_view bytes, bool regular,
                  DWORD& error) {
    const auto size = static_cast<off_t>(bytes.size());
    if (regular && size > 0) {
        const int reserved = ::posix_fallocate(fd, 0, size);
        if (reserved != 0) {
            return Fail(reserved, path, error);
        }
    }
    if ((regular && ::lseek(fd, 0, SEEK_SET) != 0) || !WriteAll(fd, bytes) ||
        (regular && (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0))) {
        return Fail(errno, path, error);
    }
    return true;
}

}  // namespace

bool SharedFile::Replace(const std::string& name, std::string_view bytes, FileShare share,
                         DWORD& error, ReplaceMode mode) {
    IgnoreFileSizeSignal();
    const bool nameOnly = mode == ReplaceMode::NameOnly;
    struct stat named {};
    if (nameOnly && ::lstat(ResolvePath(name).c_str(), &named) == 0) {
        if (S_ISLNK(named.st_mode) || !S_ISREG(named.st_mode)) {
            error = S_ISLNK(named.st_mode) ? ERROR_CANT_RESOLVE_FILENAME : ERROR_ACCESS_DENIED;
            SetLastError(error);
            return false;
        }
    }
    auto existing = Open(name, FileAccess::Write, FileDisposition::OpenExisting, share, error);
    if (!existing) {
        if (error != ERROR_FILE_NOT_FOUND) {
            return false;
        }
        if (!WriteBeside(ResolvePath(name), bytes, -1, nullptr, error)) {
            return false;
        }
    } else {
        struct stat st {};
        if (::fstat(static_cast<int>(existing->handle_), &st) != 0) {
            return Fail(errno, existing->path_, error);
        }
        const bool regular = S_ISREG(st.st_mode);
        if (nameOnly) {
            // What was opened must be what the name held when it was looked
            // at: a link put there meanwhile is not written through.
            if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
                error = ERROR_CANT_RESOLVE_FILENAME;
                SetLastError(error);
                return false;
            }
            if (!WriteBeside(existing->path_, bytes, static_cast<int>(existing->handle_), &st,
                             error)) {
                return false;
            }
        } else if (!regular || st.st_nlink > 1) {
            if (!WriteInPlace(static_cast<int>(existing->handle_), existing->path_, bytes, regular,
                              error) ||
                !existing->Close(error)) {
                return false;
            }
        } else {
            // Through a link the file it leads to is replaced, not the link.
            std::string path = existing->path_;
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                path = real;
                std::free(real);
            }
            if (!WriteBeside(path, bytes, static_cast<int>(existing->handle_), &st, error)) {
                return false;
            }
        }
    }
    error = ERROR_SUCCESS;
    SetLastError(ERROR_SUCCESS);
    return true;
}

}  // namespace platform
