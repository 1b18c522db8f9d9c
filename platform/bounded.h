// Work that may run without end (a page of a hostile document), done in a
// child process that is stopped when its time is up. The child shares only
// the memory of a SharedMemory made before it starts; everything else it
// changes is its own and is gone when it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace platform {

// Memory that a child process started after it was made writes and this
// process reads. Pages are given only as they are touched, so it may be made
// as large as the work could need.
class SharedMemory {
  public:
    explicit SharedMemory(size_t bytes);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Null when the memory could not be had.
    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

enum class BoundedOutcome {
    Done,         // the work answered true in time
    Failed,       // it answered false, died, or no child could be started
    TookTooLong,  // it was stopped when `budget` had passed
};

// Runs `work` in a child process and waits for it at most `budget` (time on
// the clock; the child's processor time is held to the same, in whole
// seconds rounded up, in case this process is stopped while it waits). A
// child still at work when the budget is spent is killed. The child also
// dies with this process. `work` must not return to the caller's code in any
// other way: the child ends as soon as it returns.
BoundedOutcome RunBounded(std::chrono::milliseconds budget, const std::function<bool()>& work);

}  // namespace platform
