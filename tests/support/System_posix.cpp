/*
 * POSIX forms of the test system queries. Permissions are set through chmod, times through
 * utimensat, and root is detected by the effective uid. The write check is done from a forked
 * child that opens the file through SharedFile with nothing denied.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/sharedfile.h"
#include "support/System.h"

namespace testsupport {

void MakeWritable(const std::string& path) {
    ::chmod(path.c_str(), 0700);
}

void MakeReadOnly(const std::string& path) {
    if (::chmod(path.c_str(), 0444) != 0) {
        throw std::runtime_error("cannot make read-only " + path);
    }
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

void SetFileTimes(const std::string& path, int64_t seconds, int32_t nanoseconds) {
    // Both entries get the same instant: the first sets the access time and the second the
    // modification time. Flag 0 follows a link to its target.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot set the times of " + path);
    }
}

bool OtherProcessCanWrite(const std::string& path) {
    // Forking makes the open come from another process, so the sharing modes of opens this process
    // holds apply to it. The child exits 0 on success or with the error code.
    const pid_t pid = ::fork();
    if (pid == 0) {
        platform::DWORD error = 0;
        auto file = platform::SharedFile::Open(path, platform::FileAccess::Write,
                                               platform::FileDisposition::OpenAlways,
                                               platform::FileShare::DenyNone, error);
        ::_exit(file ? 0 : static_cast<int>(error));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunningUnderWine() {
    return false;
}

}  // namespace testsupport
