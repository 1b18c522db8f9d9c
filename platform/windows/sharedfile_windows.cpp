#include "platform/sharedfile.h"

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

::HANDLE System(intptr_t handle) {
    return reinterpret_cast<::HANDLE>(handle);
}

// The system's own sharing modes: what this open lets others do. Deletion
// and renaming are never shared, as a program opening through the C runtime
// shares neither.
::DWORD ShareMode(FileShare share) {
    switch (share) {
        case FileShare::DenyNone:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        case FileShare::DenyRead:
            return FILE_SHARE_WRITE;
        case FileShare::DenyWrite:
            return FILE_SHARE_READ;
        case FileShare::DenyReadWrite:
            return 0;
    }
    return 0;
}

// Appending opens ask for appending alone, so that the system puts every
// write at the end, whoever else writes meanwhile.
::DWORD AccessMode(FileAccess access, bool append) {
    const ::DWORD write = append ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_WRITE;
    switch (access) {
        case FileAccess::Read:
            return GENERIC_READ;
        case FileAccess::Write:
            return write;
        case FileAccess::ReadWrite:
            return GENERIC_READ | write;
    }
    return GENERIC_READ;
}

::DWORD Disposition(FileDisposition disposition) {
    switch (disposition) {
        case FileDisposition::OpenExisting:
            return OPEN_EXISTING;
        case FileDisposition::OpenAlways:
            return OPEN_ALWAYS;
        case FileDisposition::CreateAlways:
            return CREATE_ALWAYS;
    }
    return OPEN_EXISTING;
}

bool WriteWhole(::HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::DWORD chunk = static_cast<::DWORD>(std::min<size_t>(bytes.size(), size_t{1} << 30));
        ::DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// `bytes` written over the content of the open file `file`, after its new
// size has been reserved, so that a full disk refuses the write before a
// byte of the old content changes.
bool WriteInPlace(::HANDLE file, std::string_view bytes) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) {
        return false;
    }
    if (static_cast<ULONGLONG>(size.QuadPart) < bytes.size()) {
        FILE_END_OF_FILE_INFO end;
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes.size());
        if (!::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end)) {
            return false;
        }
    }
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteWhole(file, bytes) &&
           ::SetEndOfFile(file) && ::FlushFileBuffers(file);
}

}  // namespace

// The system sends no signal for a file that grows past a limit: nothing to
// ignore.
void IgnoreFileSizeSignal() {}

std::unique_ptr<SharedFile> SharedFile::Open(const std::string& path, FileAccess access,
                                             FileDisposition disposition, FileShare share,
                                             DWORD& error, bool append) {
    error = CheckPath(path);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    const ::HANDLE file =
        ::CreateFileA(path.c_str(), AccessMode(access, append), ShareMode(share), nullptr,
                      Disposition(disposition), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return nullptr;
    }
    error = ERROR_SUCCESS;
    SetLastError(ERROR_SUCCESS);
    return std::unique_ptr<SharedFile>(new SharedFile(reinterpret_cast<intptr_t>(file), path));
}

// Written to a new file in the same folder and put in place by the system's
// ReplaceFileA, which gives the new file the old one's attributes, security
// and creation time; a new name is simply renamed into place.
bool SharedFile::Replace(const std::string& path, std::string_view bytes, FileShare share,
                         DWORD& error, ReplaceMode mode) {
    error = CheckPath(path);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return false;
    }
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = ERROR_ACCESS_DENIED;
        SetLastError(error);
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        mode == ReplaceMode::NameOnly) {
        error = ERROR_CANT_RESOLVE_FILENAME;
        SetLastError(error);
        return false;
    }
    if (exists) {
        // Refused as an open for writing with `share` would be: read-only,
        // or held by another who denies writing.
        const ::HANDLE file =
            ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, ShareMode(share), nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
            return false;
        }
        BY_HANDLE_FILE_INFORMATION info;
        const bool shared = ::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 1;
        if (mode == ReplaceMode::SameFile &&
            (shared || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
            const bool written = WriteInPlace(file, bytes);
            error = written ? ERROR_SUCCESS : ::GetLastError();
            ::CloseHandle(file);
            SetLastError(error);
            return written;
        }
        ::CloseHandle(file);
    }
    const std::string folder = ParentFolder(path);
    const ::DWORD folderAttributes = ::GetFileAttributesA(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
        (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = ERROR_PATH_NOT_FOUND;
        SetLastError(error);
        return false;
    }
    char temporary[MAX_PATH];
    if (::GetTempFileNameA(folder.c_str(), "ftr", 0, temporary) == 0) {
        error = ::GetLastError();
        return false;
    }
    const ::HANDLE file = ::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    bool done = file != INVALID_HANDLE_VALUE;
    if (done) {
        done = WriteWhole(file, bytes) && ::FlushFileBuffers(file);
        error = done ? ERROR_SUCCESS : ::GetLastError();
        ::CloseHandle(file);
    } else {
        error = ::GetLastError();
    }
    if (done) {
        done = exists ? ::ReplaceFileA(path.c_str(), temporary, nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                      : ::MoveFileExA(temporary, path.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        error = done ? ERROR_SUCCESS : ::GetLastError();
    }
    if (!done) {
        ::DeleteFileA(temporary);
    }
    SetLastError(error);
    return done;
}

SharedFile::~SharedFile() {
    if (handle_ != -1) {
        ::CloseHandle(System(handle_));
    }
}

bool SharedFile::ReadAll(std::string& out, DWORD& error) {
    out.clear();
    char buffer[65536];
    while (true) {
        ::DWORD got = 0;
        if (!::ReadFile(System(handle_), buffer, sizeof buffer, &got, nullptr)) {
            error = ::GetLastError();
            return false;
        }
        if (got == 0) {
            break;
        }
        out.append(buffer, got);
    }
    error = ERROR_SUCCESS;
    return true;
}

bool SharedFile::Write(std::string_view bytes, DWORD& error) {
    if (!WriteWhole(System(handle_), bytes)) {
        error = ::GetLastError();
        return false;
    }
    error = ERROR_SUCCESS;
    return true;
}

bool SharedFile::Close(DWORD& error) {
    if (handle_ == -1) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    const bool closed = ::CloseHandle(System(handle_)) != 0;
    handle_ = -1;
    error = closed ? ERROR_SUCCESS : ::GetLastError();
    return closed;
}

}  // namespace platform
