/*
 * Implements Win32-style entry operations on POSIX calls: making one folder or a whole path,
 * deleting files and folders, and moving entries. Each public function first checks its path with
 * CheckPath. An empty path becomes ERROR_PATH_NOT_FOUND, or ERROR_BAD_PATHNAME for
 * SHCreateDirectoryExA. Names are then looked up the Windows way before the system call, and the
 * outcome, success included, is recorded with SetLastError. Windows-only refusals, such as
 * read-only files or a non-folder where a folder is expected, are decided here before the POSIX
 * call; other failures go through ErrorFromErrno.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/attributes.h"
#include "platform/entries.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/errno_posix.h"

namespace platform {

namespace {

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Reads errno at the moment of the call, so it must follow the failing system call before anything
// else can overwrite errno.
BOOL FailFromErrno(const std::string& path) {
    return Fail(ErrorFromErrno(errno, path));
}

// lstat() of `path`, looked up as Windows does; `path` becomes the name the
// file system has.
bool LstatResolved(std::string& path, struct stat& st) {
    // lstat does not follow a final symbolic link, so callers see and act on the link itself.
    path = ResolvePath(path);
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry `given` names, checked and looked up, with its lstat(); false,
// with the last error set, when there is none.
bool FindEntry(const std::string& given, std::string& path, struct stat& st) {
    const DWORD check = CheckPath(given);
    if (check != ERROR_SUCCESS) {
        SetLastError(given.empty() ? ERROR_PATH_NOT_FOUND : check);
        return false;
    }
    path = given;
    if (!LstatResolved(path, st)) {
        SetLastError(ErrorFromErrno(errno, path));
        return false;
    }
    return true;
}

bool HasReadOnlyAttribute(const std::string& path) {
    const DWORD word = GetFileAttributesA(path);
    return word != INVALID_FILE_ATTRIBUTES && (word & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

BOOL CreateDirectoryExA(const std::string& lpTemplateDirectory, const std::string& lpNewDirectory,
                        const SECURITY_ATTRIBUTES*) {
    const DWORD check = CheckPath(lpNewDirectory);
    if (check != ERROR_SUCCESS) {
        return Fail(lpNewDirectory.empty() ? ERROR_PATH_NOT_FOUND : check);
    }
    DWORD word = FILE_ATTRIBUTE_DIRECTORY;
    if (!lpTemplateDirectory.empty()) {
        word = GetFileAttributesA(lpTemplateDirectory);
        if (word == INVALID_FILE_ATTRIBUTES) {
            return FALSE;  // the template's error stands
        }
    }
    // A folder that differs only in case is the same folder, as on Windows.
    const std::string path = ResolvePath(lpNewDirectory);
    if (::mkdir(path.c_str(), 0777) != 0) {
        return FailFromErrno(path);
    }
    // A plain folder's word needs nothing stored; only a template with more
    // than the folder bit costs a write.
    if (word != FILE_ATTRIBUTE_DIRECTORY) {
        SetFileAttributesA(path, word);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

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
    // Levels that exist in another case are those levels, as on Windows.
    const std::string path = ResolvePath(pszPath);
    // Every level from the top: a level that exists is passed, the first one
    // that cannot be made ends the work with its code.
    bool made = false;
    // Searching from end + 1 means a separator at position 0 never closes a level, so an absolute
    // path yields no empty first level; each pass extends the level to the next separator, and the
    // last pass takes the whole path.
    size_t end = 0;
    while (end < path.size()) {
        end = path.find(kPathSeparator, end + 1);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string level = path.substr(0, end);
        if (::mkdir(level.c_str(), 0777) == 0) {
            made = true;
            continue;
        }
        const int err = errno;
        struct stat st {};
        // EEXIST on a folder means the level is already there; anything else ends the walk.
        if (err == EEXIST && ::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            continue;
        }
        // A non-folder in the way gives ERROR_ALREADY_EXISTS when it sits at the full path and
        // ERROR_PATH_NOT_FOUND when it blocks a parent level.
        const DWORD code = err == EEXIST
                               ? (end == path.size() ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND)
                               : ErrorFromErrno(err, level);
        SetLastError(code);
        return static_cast<int32_t>(code);
    }
    // If every level already existed, nothing was made and the answer is ERROR_ALREADY_EXISTS.
    const DWORD code = made ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
    SetLastError(code);
    return static_cast<int32_t>(code);
}

BOOL DeleteFileA(const std::string& lpFileName) {
    std::string path;
    struct stat st {};
    if (!FindEntry(lpFileName, path, st)) {
        return FALSE;
    }
    // Folders, and regular files whose owner write bit is clear, are refused before unlink; a
    // symbolic link passes, and the link itself is removed.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (::unlink(path.c_str()) != 0) {
        return FailFromErrno(path);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL RemoveDirectoryA(const std::string& lpPathName) {
    std::string path;
    struct stat st {};
    if (!FindEntry(lpPathName, path, st)) {
        return FALSE;
    }
    // A link to a folder is removed as a link and its target folder stays; a link to anything
    // else, or a dangling one, counts as not a folder.
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            return Fail(ERROR_DIRECTORY);
        }
        return ::unlink(path.c_str()) == 0 ? (SetLastError(ERROR_SUCCESS), TRUE)
                                           : FailFromErrno(path);
    }
    if (!S_ISDIR(st.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (HasReadOnlyAttribute(path)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (::rmdir(path.c_str()) != 0) {
        // rmdir may report a non-empty folder as EEXIST, so that case gets the specific Windows
        // code.
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno, path));
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileExA(const std::string& lpExistingFileName, const std::string& lpNewFileName,
                 DWORD dwFlags) {
    for (const std::string* path : {&lpExistingFileName, &lpNewFileName}) {
        const DWORD check = CheckPath(*path);
        if (check != ERROR_SUCCESS) {
            return Fail(path->empty() ? ERROR_PATH_NOT_FOUND : check);
        }
    }
    const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    std::string existing = lpExistingFileName;
    struct stat source {};
    if (!LstatResolved(existing, source)) {
        return FailFromErrno(existing);
    }
    const std::string target = ResolveFolderOf(lpNewFileName);
    struct stat destination {};
    // With replacement asked, a folder at the destination is refused outright, since rename would
    // otherwise replace an empty one.
    if (replace && ::lstat(target.c_str(), &destination) == 0 && S_ISDIR(destination.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);  // a folder is never replaced
    }
    // Without replacement, RENAME_NOREPLACE makes the check and the move one step, so an entry
    // that appears at the destination meanwhile is never overwritten and shows up as EEXIST.
    const int moved = replace ? ::rename(existing.c_str(), target.c_str())
                              : ::renameat2(AT_FDCWD, existing.c_str(), AT_FDCWD, target.c_str(),
                                            RENAME_NOREPLACE);
    if (moved == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    if (errno == EEXIST) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    // Falling back to a copy happens only for a move across file systems, only when the caller
    // allows it, and never for a folder.
    if (errno != EXDEV || (dwFlags & MOVEFILE_COPY_ALLOWED) == 0 || S_ISDIR(source.st_mode)) {
        return FailFromErrno(target);
    }
    // COPY_FILE_COPY_SYMLINK keeps a link a link; without replacement the copy refuses an existing
    // destination, and its ERROR_FILE_EXISTS is reported as ERROR_ALREADY_EXISTS, as from the
    // rename.
    if (!CopyFileExA(existing, target, nullptr, nullptr, nullptr,
                     COPY_FILE_COPY_SYMLINK | (replace ? 0 : COPY_FILE_FAIL_IF_EXISTS))) {
        const DWORD error = GetLastError();
        return Fail(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error);
    }
    // The source is removed only after the whole copy has succeeded.
    if (::unlink(existing.c_str()) != 0) {
        return FailFromErrno(existing);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
