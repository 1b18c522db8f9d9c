#include "platform/bounded.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

SharedMemory::SharedMemory(size_t bytes) {
    // MAP_NORESERVE: a page of the largest size allowed may need a hundred
    // megabytes, most pages far less, and untouched pages cost nothing.
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (bytes > 0 && mapped != MAP_FAILED) {
        data_ = static_cast<unsigned char*>(mapped);
        size_ = bytes;
    }
}

SharedMemory::~SharedMemory() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
}

namespace {

// Waits for the child whose pipe end is `watch` to end (its end of the pipe
// closes with it) for at most `budget`; false when the time ran out.
bool EndedWithin(int watch, std::chrono::milliseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fd{watch, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

BoundedOutcome RunBounded(std::chrono::milliseconds budget, const std::function<bool()>& work) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return BoundedOutcome::Failed;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return BoundedOutcome::Failed;
    }
    if (child == 0) {
        ::close(ends[0]);
        // A child left behind by a killed parent would go on to the end of
        // its work, which may never come.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(1);
        }
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(budget).count();
        const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 1)};
        ::setrlimit(RLIMIT_CPU, &cpu);
        // _exit: the parent's buffered output and exit handlers are not the
        // child's to run.
        ::_exit(work() ? 0 : 1);
    }
    ::close(ends[1]);
    const bool ended = EndedWithin(ends[0], budget);
    ::close(ends[0]);
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        return BoundedOutcome::TookTooLong;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        return BoundedOutcome::TookTooLong;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BoundedOutcome::Done
                                                         : BoundedOutcome::Failed;
}

}  // namespace platform
