// Work done in a forked child process: under a file-size limit, without
// root's power over permissions, or in a folder made its root.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The exit code a child gives when it could not drop root's privileges or
// change its root folder.
constexpr int kChildSetupFailed = 125;

// Runs `body` in a forked child and answers the code it returns, or -1 when
// the child ended by a signal. With `asNobody`, a child running as root
// first becomes the user nobody.
int RunInChild(const std::function<int()>& body, bool asNobody = false);

// Another process that exchanges two entries again and again
// (renameat2 with RENAME_EXCHANGE) until the object goes, as an attacker
// racing a tree walk would: a folder and a link to somewhere else trade
// places many times while the walk runs.
class Exchanger {
  public:
    Exchanger(const std::string& first, const std::string& second);
    ~Exchanger();
    Exchanger(const Exchanger&) = delete;
    Exchanger& operator=(const Exchanger&) = delete;

  private:
    int pid_;
};

// Races a tree walk against an Exchanger: `outside` is given 51 files, named
// as the tree's own are, so that a name looked up again after the swap
// lands outside; then,
// round after round (up to `rounds`, and no longer than `seconds`), the tree
// `tree` is made with a folder "sub" of 20 files and a link "link" to
// `outside`, the two are exchanged without pause while `walk` runs on the
// tree, and what is left of the tree is cleared. Answers the number of
// rounds after which a file of `outside` was missing (or changed).
int RoundsThatReachedOutside(const std::string& tree, const std::string& outside,
                             const std::function<void()>& walk, int rounds = 1000,
                             double seconds = 5.0);

// A file system mounted for a test and unmounted when the object goes:
// `source` bound at `target`, or with an empty `source` a tmpfs of
// `tmpfsBytes` there. mounted() is false when the process may not mount
// (not root, or a container that forbids it).
class ScopedMount {
  public:
    ScopedMount(const std::string& source, const std::string& target, long tmpfsBytes = 0);
    ~ScopedMount();
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool mounted() const { return mounted_; }

  private:
    std::string target_;
    bool mounted_ = false;
};

// A shell command's standard output and exit code (-1 when it ended by a
// signal).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& shellCommand);

}  // namespace testsupport
