/*
 * Gives POSIX files the Windows share modes, using open-file-description byte locks on four bytes
 * far past the data. Open resolves the name, opens it non-blocking, refuses folders, FIFOs,
 * sockets and read-only files opened for writing, announces its own access and denials with shared
 * locks, then checks whether other opens hold a byte that conflicts. The locks belong to the
 * descriptor, so they last as long as the SharedFile and go when it is closed or destroyed;
 * ReadAll, Write and Close use that descriptor and report failures through both the error argument
 * and the last error.
 */
#include "platform/sharedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <vector>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/errno_posix.h"
#include "platform/posix/io_posix.h"
#include "platform/posix/sharing_posix.h"

namespace platform {

namespace {

// Lock bytes: holding a shared lock on one of them announces that this open
// reads, writes, denies reading or denies writing.
constexpr off_t kLockBase = 0x7FFFFFFF00000000LL;
// Only shared locks are ever taken, so any number of opens may hold the same byte; a conflict is
// found by probing, never by a lock being refused.
constexpr off_t kHasRead = kLockBase + 0;
constexpr off_t kHasWrite = kLockBase + 1;
constexpr off_t kDeniesRead = kLockBase + 2;
constexpr off_t kDeniesWrite = kLockBase + 3;

// A lock of `type` on the one byte `byte`.
struct flock ByteLock(short type, off_t byte) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    // A length of 1 locks exactly this byte; 0 would reach to the end of the file.
    fl.l_len = 1;
    return fl;
}

bool Announce(int fd, off_t byte) {
    struct flock fl = ByteLock(F_RDLCK, byte);
    // An open-file-description lock belongs to this open, not the process, so two opens in one
    // process see each other's locks.
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool HeldByOthers(int fd, off_t byte) {
    // Probing with a write lock conflicts with any shared lock held by another open, while this
    // open's own locks never conflict with it.
    struct flock fl = ByteLock(F_WRLCK, byte);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        // A failed query counts as no lock held.
        return false;
    }
    return fl.l_type != F_UNLCK;
}

// Sets both the caller's error and the thread's last error to the same code.
DWORD Fail(DWORD code, DWORD& error) {
    error = code;
    SetLastError(code);
    return code;
}

}  // namespace

// Announces a read, then refuses it with ERROR_SHARING_VIOLATION when another open denies reading.
DWORD AnnounceReader(int fd) {
    if (!Announce(fd, kHasRead)) {
        return ErrorFromErrno(errno, std::string());
    }
    return HeldByOthers(fd, kDeniesRead) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        // Only a default disposition is changed, so a handler the program set stays; ignored, a
        // write past the file size limit fails with EFBIG instead of ending the process.
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            ::signal(SIGXFSZ, SIG_IGN);
        }
    });
}

std::unique_ptr<SharedFile> SharedFile::Open(const std::string& name, FileAccess access,
                                             FileDisposition disposition, FileShare share,
                                             DWORD& error, bool append) {
    const DWORD check = CheckPath(name);
    if (check != ERROR_SUCCESS) {
        Fail(check, error);
        return nullptr;
    }
    const std::string path = ResolvePath(name);
    const bool reads = access != FileAccess::Write;
    const bool writes = access != FileAccess::Read;
    if (writes) {
        IgnoreFileSizeSignal();
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the FIFO is then refused and
    // the flag cleared.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (disposition != FileDisposition::OpenExisting) {
        flags |= O_CREAT;
    }
    if (append) {
        flags |= O_APPEND;
    }
    // Writers open for reading too where they may, so that they can announce
    // their access with shared locks.
    int fd = ::open(path.c_str(), flags | (writes ? O_RDWR : O_RDONLY), 0666);
    bool canAnnounce = true;
    // A write-only caller without read permission retries write-only; a shared lock needs a
    // descriptor open for reading, so that open takes no locks but still checks for others'.
    if (fd < 0 && writes && errno == EACCES && access == FileAccess::Write) {
        fd = ::open(path.c_str(), flags | O_WRONLY, 0666);
        canAnnounce = false;
    }
    const int statusFlags = flags & (O_APPEND | O_NONBLOCK);
    if (fd < 0) {
        Fail(ErrorFromErrno(errno, path), error);
        return nullptr;
    }
    // The file owns the descriptor from here, so each early return closes it, releasing any locks
    // already taken.
    std::unique_ptr<SharedFile> file(new SharedFile(fd, path));

    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) ||
        S_ISSOCK(st.st_mode)) {
        Fail(ERROR_ACCESS_DENIED, error);
        return nullptr;
    }
    // The status flags are known: setting them needs no query first.
    ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);

    // A read-only entry refuses writers, whatever the caller's privileges, as
    // the read-only attribute does.
    if (writes && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        Fail(ERROR_ACCESS_DENIED, error);
        return nullptr;
    }

    // DenyReadWrite sets both flags.
    const bool deniesRead = share == FileShare::DenyRead || share == FileShare::DenyReadWrite;
    const bool deniesWrite = share == FileShare::DenyWrite || share == FileShare::DenyReadWrite;
    // Only regular files take part in sharing; other kinds, such as devices, are opened without
    // locks.
    if (S_ISREG(st.st_mode) && canAnnounce) {
        // Announce first, then check: two opens racing each other may both be
        // refused, but never both admitted.
        std::vector<off_t> bytes;
        if (reads)
            bytes.push_back(kHasRead);
        if (writes)
            bytes.push_back(kHasWrite);
        if (deniesRead)
            bytes.push_back(kDeniesRead);
        if (deniesWrite)
            bytes.push_back(kDeniesWrite);
        for (off_t byte : bytes) {
            if (!Announce(fd, byte)) {
                Fail(ErrorFromErrno(errno, path), error);
                return nullptr;
            }
        }
    }
    if (S_ISREG(st.st_mode)) {
        // A read clashes with another's deny-read, and a deny-write with another's write: opening
        // to read while another open denies reading gives ERROR_SHARING_VIOLATION.
        const bool clash = (reads && HeldByOthers(fd, kDeniesRead)) ||
                           (writes && HeldByOthers(fd, kDeniesWrite)) ||
                           (deniesRead && HeldByOthers(fd, kHasRead)) ||
                           (deniesWrite && HeldByOthers(fd, kHasWrite));
        if (clash) {
            Fail(ERROR_SHARING_VIOLATION, error);
            return nullptr;
        }
        // Truncation comes only after the sharing check, so a refused open never empties a file
        // that others hold.
        if (disposition == FileDisposition::CreateAlways && ::ftruncate(fd, 0) != 0) {
            Fail(ErrorFromErrno(errno, path), error);
            return nullptr;
        }
    }
    error = ERROR_SUCCESS;
    SetLastError(ERROR_SUCCESS);
    return file;
}

SharedFile::~SharedFile() {
    // Close leaves the handle at -1, so a closed file is not closed twice.
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

// Reads from the descriptor's current position, appending to what `out` already holds.
bool SharedFile::ReadAll(std::string& out, DWORD& error) {
    if (!ReadToEnd(static_cast<int>(handle_), out)) {
        Fail(ErrorFromErrno(errno, path_), error);
        return false;
    }
    return true;
}

bool SharedFile::Write(std::string_view bytes, DWORD& error) {
    if (!WriteAll(static_cast<int>(handle_), bytes)) {
        Fail(ErrorFromErrno(errno, path_), error);
        return false;
    }
    return true;
}

bool SharedFile::Close(DWORD& error) {
    const int fd = static_cast<int>(handle_);
    // Cleared before closing, so the destructor does not close the descriptor again even when
    // close fails; EINTR counts as closed.
    handle_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(ErrorFromErrno(errno, path_), error);
        return false;
    }
    return true;
}

}  // namespace platform
