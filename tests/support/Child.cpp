/*
 * Test work that must happen in another process. Forked children either run a body and report its
 * exit code, or keep exchanging two entries until they are killed. The tree-walk check uses the
 * exchanging child to swap a folder with a link to an outside folder during a walk, then counts
 * the rounds in which outside files were lost or changed. Mounts last for one scope, and shell
 * commands run through popen for their output.
 */
#include "support/Child.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "support/TempDir.h"

namespace testsupport {

int RunInChild(const std::function<int()>& body, bool asNobody) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // setgid comes first because after setuid the process could no longer change its group. A
        // child that is not running as root keeps its ids.
        if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(kChildSetupFailed);
        }
        ::_exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait or an end by a signal all give -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

Exchanger::Exchanger(const std::string& first, const std::string& second) {
    // The walk starts only once the exchanges have: a child that has not yet
    // been scheduled would let a short walk end before the first one.
    int started[2];
    // Without the pipe no child is started and pid_ is -1, which the destructor passes over.
    if (::pipe(started) != 0) {
        pid_ = -1;
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(started[0]);
        ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
        const char one = 1;
        (void)!::write(started[1], &one, 1);
        ::close(started[1]);
        // This loops until the destructor's SIGKILL. Each exchange swaps the two names in a single
        // step.
        while (true) {
            ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
        }
    }
    ::close(started[1]);
    char one = 0;
    (void)!::read(started[0], &one, 1);
    ::close(started[0]);
}

Exchanger::~Exchanger() {
    // Reaping after the kill ensures that no exchange is still under way when the caller inspects
    // or removes the tree.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int RoundsThatReachedOutside(const std::string& tree, const std::string& outside,
                             const std::function<void()>& walk, int rounds, double seconds) {
    namespace fs = std::filesystem;
    constexpr int kOutsideFiles = 51;
    fs::create_directories(outside);
    for (int i = 0; i < kOutsideFiles; ++i) {
        WriteBytes(outside + "/f" + std::to_string(i), "keep");
    }
    // The deadline is checked only before a round starts, so the last round may run past
    // `seconds`.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int reached = 0;
    for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round) {
        fs::create_directories(tree + "/sub");
        for (int i = 0; i < 20; ++i) {
            WriteBytes(tree + "/sub/f" + std::to_string(i), "f");
        }
        fs::create_directory_symlink(outside, tree + "/link");
        {
            // The inner scope ends the racer before cleanup, so remove_all and the count see a
            // tree that is no longer changing.
            const Exchanger racer(tree + "/sub", tree + "/link");
            walk();
        }
        std::error_code ignored;
        fs::remove_all(tree, ignored);  // never follows the link
        int intact = 0;
        for (int i = 0; i < kOutsideFiles; ++i) {
            const std::string name = outside + "/f" + std::to_string(i);
            // A file counts as intact only if it exists and still reads "keep", so a walk that
            // emptied a file counts the same as one that removed it.
            intact += Exists(name) && ReadBytes(name) == "keep" ? 1 : 0;
        }
        // Outside is refilled after a round that reached it, so the next round starts again from
        // the same 51 files.
        if (intact != kOutsideFiles) {
            ++reached;
            for (int i = 0; i < kOutsideFiles; ++i) {
                WriteBytes(outside + "/f" + std::to_string(i), "keep");
            }
        }
    }
    return reached;
}

ScopedMount::ScopedMount(const std::string& source, const std::string& target, long tmpfsBytes)
    : target_(target) {
    if (source.empty()) {
        const std::string options = "size=" + std::to_string(tmpfsBytes);
        // With an empty source, a tmpfs is mounted sized by the option; for example, 4096 bytes
        // gives "size=4096". A failure, such as lacking the right to mount, just leaves mounted_
        // false.
        mounted_ = ::mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) == 0;
    } else {
        mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
}

ScopedMount::~ScopedMount() {
    if (mounted_) {
        ::umount2(target_.c_str(), MNT_DETACH);
    }
}

CommandResult RunCommand(const std::string& shellCommand) {
    CommandResult result;
    FILE* pipe = ::popen(shellCommand.c_str(), "r");
    if (pipe == nullptr) {
        // When popen fails, the result keeps exitCode at -1 and its output empty.
        return result;
    }
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        result.output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    // A command ended by a signal has no exit status, so it reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testsupport
