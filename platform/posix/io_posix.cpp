/*
 * Descriptor helpers that repeat calls interrupted by a signal (EINTR), continue partial writes
 * and read until end of file, and build hidden temporary names beside a target path.
 */
#include "platform/posix/io_posix.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/paths.h"

namespace platform {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool ReadToEnd(int fd, std::string& out) {
    // A 64 KiB stack buffer per read; each read's bytes are appended as they come.
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

std::string TemporaryNameBeside(const std::string& name) {
    // Each thread seeds its own generator once, so no state is shared between threads.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx.part",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    const std::string folder = ParentFolder(name);
    const std::string hidden = "." + LastComponent(name) + suffix;
    // ParentFolder returns the bare separator for a root entry, so no second one is added; a name
    // without any separator gets "./" in front.
    return folder == kPathSeparatorText ? folder + hidden : folder + kPathSeparator + hidden;
}

}  // namespace platform
