#include "platform/workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

WorkerProcesses::~WorkerProcesses() {
    for (int end : channel_) {
        if (end >= 0) {
            ::close(end);
        }
    }
    for (int child : children_) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

int WorkerProcesses::Start(int count, const std::function<void(const Send& send)>& work) {
    // One pipe carries every worker's messages: writes of at most PIPE_BUF
    // bytes are never mixed with another's, and its end, once every worker
    // has closed its side, tells the parent that all have ended.
    if (::pipe(channel_) != 0) {
        return 0;
    }
    for (int w = 0; w < count; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(channel_[0]);
            const Send send = [this](const void* message, size_t size) {
                if (::write(channel_[1], message, size) != static_cast<ssize_t>(size)) {
                    ::_exit(1);
                }
            };
            work(send);
            ::_exit(0);
        }
        if (pid > 0) {
            children_.push_back(pid);
        }
    }
    ::close(channel_[1]);
    channel_[1] = -1;
    return static_cast<int>(children_.size());
}

void WorkerProcesses::Receive(size_t size,
                              const std::function<void(const void* message)>& receive) {
    char message[kMaxMessage];
    if (channel_[0] < 0 || size == 0 || size > kMaxMessage) {
        return;
    }
    for (ssize_t n; (n = ::read(channel_[0], message, size)) != 0;) {
        if (n == static_cast<ssize_t>(size)) {
            receive(message);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    ::close(channel_[0]);
    channel_[0] = -1;
    for (int child : children_) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    children_.clear();
}

}  // namespace platform
