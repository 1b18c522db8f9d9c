// Worker processes: the batch command reads its files on several processes,
// each with the engine loaded once, that tell their parent how far they are
// in small messages. What the workers write for the parent to read besides
// goes into a SharedMemory (bounded.h) made before they start.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class WorkerProcesses {
  public:
    // Passes a message of `size` bytes (at most kMaxMessage) from a worker to
    // the parent, whole.
    using Send = std::function<void(const void* message, size_t size)>;
    static constexpr size_t kMaxMessage = 512;

    WorkerProcesses() = default;
    ~WorkerProcesses();
    WorkerProcesses(const WorkerProcesses&) = delete;
    WorkerProcesses& operator=(const WorkerProcesses&) = delete;

    // Starts `count` processes, each of which runs `work` and ends when it
    // returns (a worker whose parent is gone ends at its next message).
    // Answers the number started. A worker never returns to the caller's
    // code.
    int Start(int count, const std::function<void(const Send& send)>& work);

    // Calls `receive` with each message of `size` bytes as it comes, until
    // every worker has ended, then waits for them.
    void Receive(size_t size, const std::function<void(const void* message)>& receive);

  private:
    int channel_[2] = {-1, -1};
    std::vector<int> children_;
};

}  // namespace platform
