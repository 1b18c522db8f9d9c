/*
 * Win32-style process queries over POSIX: the current directory, set with Windows-like name
 * resolution and failures reported through the last error, the executable's folder, the processor
 * count, whether standard error is a terminal, per-user runtime file names, a single-instance lock
 * and a fixed list of tesseract language data folders.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/datafolders.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/errno_posix.h"

namespace platform {

BOOL SetCurrentDirectoryA(const std::string& lpPathName) {
    const DWORD check = CheckPath(lpPathName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    const std::string path = ResolvePath(lpPathName);
    // ENOENT becomes ERROR_FILE_NOT_FOUND directly instead of going through ErrorFromErrno's check
    // of the parent folder.
    if (::chdir(path.c_str()) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, path));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

std::string GetCurrentDirectoryA() {
    char buffer[PATH_MAX];
    // On failure, such as a path longer than PATH_MAX, the result is empty and the last error is
    // set.
    if (::getcwd(buffer, sizeof buffer) == nullptr) {
        SetLastError(ErrorFromErrno(errno, "."));
        return std::string();
    }
    return buffer;
}

std::string ApplicationFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length; when it
    // fails the current directory stands in.
    const ssize_t len = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (len <= 0) {
        return GetCurrentDirectoryA();
    }
    return ParentFolder(std::string(buffer, static_cast<size_t>(len)));
}

int ProcessorCount() {
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell, so the count is at least 1.
    return cores > 0 ? static_cast<int>(cores) : 1;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::string UserRuntimeFile(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    // The user id keeps users apart: "app" for uid 1000 without XDG_RUNTIME_DIR gives
    // "/tmp/app-1000".
    return folder + "/" + name + "-" + std::to_string(::getuid());
}

bool HoldInstanceLock(const std::string& name) {
    const std::string lockFile = UserRuntimeFile(name) + ".lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // When the lock file cannot be opened, the caller is let run as if it held the lock.
        return true;
    }
    // A non-blocking exclusive flock fails at once when another process already holds it, meaning
    // another instance runs.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open, holding the lock, until the process ends
}

std::vector<std::string> SystemLanguageDataFolders() {
    return {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
            "/usr/share/tessdata", "/usr/local/share/tessdata"};
}

}  // namespace platform
