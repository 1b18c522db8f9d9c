// A second start hands its file to the window already open: over a local
// socket per user, beside the single-instance lock, the running window
// listens; a second start sends the file's path (UTF-8, one line) before it
// shows its notice and ends.
#pragma once

#include <QLocalServer>
#include <functional>
#include <string>

namespace app {

// The socket's path: the per-user runtime folder (or the temp folder).
std::string HandoverSocket();

// Sends `path` to the window that listens; false when none does (or it did
// not take the path within a few seconds).
bool HandOver(const std::string& path);

// The running window's ear: calls `receive` on the window's thread with each
// path handed over. Only the holder of the single-instance lock listens, so
// a socket left by a process that ended is taken over.
class HandoverListener {
  public:
    explicit HandoverListener(std::function<void(const std::string&)> receive);
    bool Listening() const { return server_.isListening(); }

  private:
    QLocalServer server_;
    std::function<void(const std::string&)> receive_;
};

}  // namespace app
