// Files opened with Windows-style sharing restrictions.
//
// Every open made through this class announces the access it takes and the
// access it denies to others, and is refused with ERROR_SHARING_VIOLATION when
// it clashes with an open that another process (or another open in this one)
// holds. The restriction is cooperative: it binds the opens made through this
// layer, realised with open file description locks on bytes far beyond any
// real file content.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32types.h"

namespace platform {

// A write past the process's file-size limit must fail with an error instead
// of ending the process: the signal is ignored unless the program installed a
// handler of its own. Every writer of this layer calls it.
void IgnoreFileSizeSignal();

enum class FileAccess { Read, Write, ReadWrite };

enum class FileShare { DenyNone, DenyRead, DenyWrite, DenyReadWrite };

enum class FileDisposition {
    OpenExisting,  // the file must exist
    OpenAlways,    // created when missing, content kept
    CreateAlways,  // created when missing, emptied when it exists
};

// How SharedFile::Replace treats what the name holds now.
enum class ReplaceMode {
    // The file stays the file it is: a link is written through (the file it
    // leads to gets the content and the link stays), and a file with several
    // hard links is written in place, so that every name sees the content.
    SameFile,
    // The name gets a new regular file and nothing else is written: a link
    // there is refused (ERROR_CANT_RESOLVE_FILENAME), as is anything but a
    // regular file (ERROR_ACCESS_DENIED); a file with several hard links
    // is parted from the others, which keep the old content.
    NameOnly,
};

class SharedFile {
  public:
    // Null on failure, with `error` (and the last error) set to the Win32 code.
    // With `append` every write goes to the end of the file. Truncation of a
    // CreateAlways open happens only once the sharing check has passed.
    static std::unique_ptr<SharedFile> Open(const std::string& path, FileAccess access,
                                            FileDisposition disposition, FileShare share,
                                            DWORD& error, bool append = false);

    // Gives the file `path` the content `bytes`, whole or not at all, for
    // writers that replace a file: a write that fails (a full disk) leaves
    // the old content as it was and no stray file behind. The content is
    // written to a new file beside the old one, which takes the old one's
    // permissions, owner (where the process may give it) and stored DOS
    // attributes, and is renamed over it. With ReplaceMode::SameFile a file
    // that must stay the same file, one with several hard links or no
    // regular file, is written in place, after its new size has been
    // reserved, so that a full disk fails it before a byte changes. Refused
    // as an Open for writing with `share` would be (read-only, a folder,
    // another's open that denies writing). False, with `error` set, on
    // failure.
    static bool Replace(const std::string& path, std::string_view bytes, FileShare share,
                        DWORD& error, ReplaceMode mode = ReplaceMode::SameFile);

    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    // Reads from the current position to the end of the file.
    bool ReadAll(std::string& out, DWORD& error);
    bool Write(std::string_view bytes, DWORD& error);
    // Closes the file; false when the last writes could not be committed.
    bool Close(DWORD& error);

  private:
    explicit SharedFile(intptr_t handle, std::string path)
        : handle_(handle), path_(std::move(path)) {}
    // The open file as the operating system knows it (a descriptor on POSIX,
    // a HANDLE on Windows); -1 once closed.
    intptr_t handle_;
    std::string path_;
};

}  // namespace platform
