#include "platform/walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/copyfile_posix.h"
#include "platform/posix/entry_posix.h"
#include "platform/posix/errno_posix.h"
#include "platform/posix/syscalls_posix.h"

namespace platform {

namespace {

constexpr unsigned kIdentityFields = STATX_TYPE | STATX_INO | STATX_MNT_ID;

int Descriptor(intptr_t handle) {
    return static_cast<int>(handle);
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

BOOL Succeed() {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

FileIdentity IdentityOf(const struct statx& sx) {
    return FileIdentity{static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                        sx.stx_ino};
}

// What tells one mount from another: the kernel's mount id, which differs
// for a bind mount of a folder of the same file system too; where the kernel
// gives none, the device, marked so that the two kinds never compare equal.
uint64_t MountOf(const struct statx& sx) {
    if ((sx.stx_mask & STATX_MNT_ID) != 0) {
        return sx.stx_mnt_id;
    }
    return (uint64_t{1} << 63) | IdentityOf(sx).volume;
}

bool IsMountRoot(const struct statx& sx) {
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
           (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// statx() of the open `fd` itself.
bool StatOpen(int fd, struct statx& sx) {
    return Syscalls().statx(fd, "", AT_EMPTY_PATH, kIdentityFields, &sx) == 0;
}

}  // namespace

WalkFolder::~WalkFolder() {
    if (valid()) {
        ::close(Descriptor(handle_));
    }
}

WalkFolder::WalkFolder(WalkFolder&& other) noexcept : handle_(other.handle_), mount_(other.mount_) {
    other.handle_ = -1;
}

WalkFolder& WalkFolder::operator=(WalkFolder&& other) noexcept {
    if (this != &other) {
        if (valid()) {
            ::close(Descriptor(handle_));
        }
        handle_ = other.handle_;
        mount_ = other.mount_;
        other.handle_ = -1;
    }
    return *this;
}

namespace {

// A walk holds a descriptor or two for every level it is in (a copy, one on
// each side), and the soft limit a session starts with (often 1,024) is
// lower than a deep tree needs; GNU rm and cp get round it inside fts by
// reopening folders on the way back up. Here the soft limit is raised to the
// hard one before a walk starts, which costs one system call a walk.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

WalkFolder WalkFolder::Open(const std::string& path, bool followLink) {
    const DWORD check = CheckPath(path);
    if (check != ERROR_SUCCESS) {
        SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : check);
        return WalkFolder();
    }
    RaiseDescriptorLimit();
    const std::string resolved = ResolvePath(path);
    const int fd = ::open(resolved.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    struct statx sx {};
    if (fd < 0 || !StatOpen(fd, sx)) {
        const int err = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        SetLastError(err == ELOOP || err == ENOTDIR ? ERROR_DIRECTORY
                                                    : ErrorFromErrno(err, resolved));
        return WalkFolder();
    }
    SetLastError(ERROR_SUCCESS);
    return WalkFolder(fd, MountOf(sx));
}

bool WalkFolder::List(std::vector<WalkEntry>& entries) const {
    entries.clear();
    // The listing reads a duplicate, which the directory stream owns and
    // closes; it shares the position with this folder's descriptor, so it
    // starts again from the top for a folder listed before.
    const int copy = ::fcntl(Descriptor(handle_), F_DUPFD_CLOEXEC, 0);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
        const int err = errno;
        if (copy >= 0) {
            ::close(copy);
        }
        SetLastError(ErrorFromErrno(err, std::string()));
        return false;
    }
    ::rewinddir(dir);
    bool ok = true;
    errno = 0;
    while (const dirent* found = ::readdir(dir)) {
        const std::string name = found->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        WalkEntry entry;
        entry.name = name;
        // The entry's type from the listing where the file system gives it;
        // only what may be a folder or a link costs a look of its own.
        if (found->d_type == DT_DIR || found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
            if (!Lookup(name, entry)) {
                if (GetLastError() == ERROR_FILE_NOT_FOUND) {
                    continue;  // gone since it was listed
                }
                ok = false;
                break;
            }
        } else {
            entry.identity.index = found->d_ino;
        }
        entries.push_back(std::move(entry));
        errno = 0;
    }
    if (ok && errno != 0) {
        SetLastError(ErrorFromErrno(errno, std::string()));
        ok = false;
    }
    ::closedir(dir);
    if (ok) {
        SetLastError(ERROR_SUCCESS);
    }
    return ok;
}

bool WalkFolder::Lookup(const std::string& name, WalkEntry& entry) const {
    const int fd = Descriptor(handle_);
    struct statx sx {};
    if (Syscalls().statx(fd, name.c_str(), AT_SYMLINK_NOFOLLOW, kIdentityFields, &sx) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, name));
        return false;
    }
    entry.name = name;
    entry.identity = IdentityOf(sx);
    if (S_ISLNK(sx.stx_mode)) {
        struct statx target {};
        const bool toFolder = Syscalls().statx(fd, name.c_str(), 0, STATX_TYPE, &target) == 0 &&
                              S_ISDIR(target.stx_mode);
        entry.kind = toFolder ? WalkKind::FolderLink : WalkKind::OtherLink;
    } else if (S_ISDIR(sx.stx_mode)) {
        entry.kind =
            MountOf(sx) != mount_ || IsMountRoot(sx) ? WalkKind::MountPoint : WalkKind::Folder;
    } else {
        entry.kind = WalkKind::File;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

WalkFolder WalkFolder::Enter(const WalkEntry& entry) const {
    if (entry.kind != WalkKind::Folder) {
        SetLastError(entry.kind == WalkKind::MountPoint ? ERROR_NOT_SAME_DEVICE : ERROR_DIRECTORY);
        return WalkFolder();
    }
    const int fd = ::openat(Descriptor(handle_), entry.name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        SetLastError(err == ELOOP || err == ENOTDIR || err == ENOENT
                         ? ERROR_PATH_NOT_FOUND
                         : ErrorFromErrno(err, entry.name));
        return WalkFolder();
    }
    WalkFolder opened(fd, mount_);
    struct statx sx {};
    if (!StatOpen(fd, sx)) {
        SetLastError(ErrorFromErrno(errno, entry.name));
        return WalkFolder();
    }
    // Another folder moved to this name since the listing, or a file system
    // mounted here meanwhile: neither is the folder that was listed.
    if (MountOf(sx) != mount_ || IsMountRoot(sx)) {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return WalkFolder();
    }
    if (IdentityOf(sx) != entry.identity) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return WalkFolder();
    }
    SetLastError(ERROR_SUCCESS);
    return opened;
}

BOOL WalkFolder::DeleteEntry(const std::string& name) const {
    // Unlinking needs no write permission on the file itself, so a
    // read-only file goes as it does on Windows once it has been cleared,
    // and a link is never followed.
    if (::unlinkat(Descriptor(handle_), name.c_str(), 0) != 0) {
        return Fail(ErrorFromErrno(errno, name));
    }
    return Succeed();
}

BOOL WalkFolder::RemoveSubfolder(const std::string& name) const {
    if (::unlinkat(Descriptor(handle_), name.c_str(), AT_REMOVEDIR) != 0) {
        return Fail(errno == EEXIST    ? ERROR_DIR_NOT_EMPTY
                    : errno == ENOTDIR ? ERROR_DIRECTORY
                                       : ErrorFromErrno(errno, name));
    }
    return Succeed();
}

BOOL WalkFolder::MakeSubfolder(const std::string& name) const {
    if (::mkdirat(Descriptor(handle_), name.c_str(), 0777) != 0) {
        return Fail(ErrorFromErrno(errno, name));
    }
    return Succeed();
}

void WalkFolder::ClearOwnAttributes() const {
    const int fd = Descriptor(handle_);
    char stored[256];
    const ssize_t len = ::fgetxattr(fd, kDosAttribName, stored, sizeof stored - 1);
    if (len < 3) {
        return;  // nothing stored, nothing to clear
    }
    stored[len] = '\0';
    if (std::strtoul(stored + 2, nullptr, 16) != 0) {
        ::fsetxattr(fd, kDosAttribName, "0x0", 3, 0);
    }
}

BOOL WalkFolder::CopyEntry(const std::string& name, const WalkFolder& target,
                           const std::string& targetName, DWORD dwCopyFlags) const {
    return CopyFileAt(Descriptor(handle_), name, Descriptor(target.handle_), targetName,
                      dwCopyFlags);
}

BOOL WalkFolder::MoveEntry(const std::string& name, const WalkFolder& target,
                           const std::string& targetName, bool replace) const {
    const int from = Descriptor(handle_);
    const int to = Descriptor(target.handle_);
    struct stat existing {};
    if (replace && ::fstatat(to, targetName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(existing.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);  // a folder is never replaced
    }
    if (::renameat2(from, name.c_str(), to, targetName.c_str(), replace ? 0 : RENAME_NOREPLACE) !=
        0) {
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno, targetName));
    }
    return Succeed();
}

}  // namespace platform
