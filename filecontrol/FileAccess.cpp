#include "filecontrol/FileAccess.h"

#include "filecontrol/VbError.h"
#include "platform/codepage.h"
#include "platform/lasterror.h"

namespace filecontrol::detail {

namespace {

// Raises the runtime error for `error`, which stays the last error, so that a
// caller of an operation that traps can still tell why it failed.
[[noreturn]] void Raise(platform::DWORD error) {
    platform::SetLastError(error);
    throw VbError(RuntimeErrorFromWin32(error));
}

// A name with characters that the code page cannot hold would reach the file
// system with "?" in their place and name another file; it is refused.
std::string AnsiName(const std::string& fileName) {
    if (!platform::FitsCodePage(fileName)) {
        Raise(platform::ERROR_INVALID_NAME);
    }
    return platform::ToAnsi(fileName);
}

}  // namespace

std::string ReadBytes(const std::string& fileName, platform::FileShare share,
                      bool createWhenMissing) {
    platform::DWORD error = 0;
    const std::string name = AnsiName(fileName);
    auto file = platform::SharedFile::Open(
        name, createWhenMissing ? platform::FileAccess::ReadWrite : platform::FileAccess::Read,
        createWhenMissing ? platform::FileDisposition::OpenAlways
                          : platform::FileDisposition::OpenExisting,
        share, error);
    if (!file && createWhenMissing && error == platform::ERROR_ACCESS_DENIED) {
        // An existing read-only file is still read.
        file = platform::SharedFile::Open(name, platform::FileAccess::Read,
                                          platform::FileDisposition::OpenExisting, share, error);
    }
    if (!file) {
        Raise(error);
    }
    std::string bytes;
    if (!file->ReadAll(bytes, error) || !file->Close(error)) {
        Raise(error);
    }
    return bytes;
}

void WriteBytes(const std::string& fileName, std::string_view bytes, WriteMode mode,
                platform::FileShare share) {
    platform::DWORD error = 0;
    if (mode == WriteMode::Output) {
        if (!platform::SharedFile::Replace(AnsiName(fileName), bytes, share, error)) {
            Raise(error);
        }
        return;
    }
    auto file =
        platform::SharedFile::Open(AnsiName(fileName), platform::FileAccess::Write,
                                   platform::FileDisposition::OpenAlways, share, error, true);
    if (!file) {
        Raise(error);
    }
    if (!file->Write(bytes, error) || !file->Close(error)) {
        Raise(error);
    }
}

}  // namespace filecontrol::detail
