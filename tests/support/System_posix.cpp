#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "support/System.h"

namespace testsupport {

void MakeWritable(const std::string& path) {
    ::chmod(path.c_str(), 0700);
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

void SetFileTimes(const std::string& path, int64_t seconds, int32_t nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot set the times of " + path);
    }
}

bool RunningUnderWine() {
    return false;
}

}  // namespace testsupport
