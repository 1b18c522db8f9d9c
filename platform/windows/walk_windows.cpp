/*
 * Implements the walk over folders on Windows. Each WalkFolder holds, as an integer, the address
 * of a heap OpenFolder with the system's folder handle and its path, and entries are reached by
 * joining that path with a name. Open checks and opens a path as a folder and records its volume
 * serial as mount_. List and Lookup give entries with their kind and identity. Enter opens a child
 * again only if it is still a folder that is not a link, with the same identity, on that same
 * volume. The other calls act on joined paths and answer through win32::Fail or win32::Answer, so
 * the last error always matches the result.
 */
#include "platform/walk.h"

#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// An open folder: the system's handle, which keeps its identity fixed while
// the walk is inside it, and its path, by which its entries are named (the
// ANSI calls take no folder handle to name an entry from).
struct OpenFolder {
    ::HANDLE handle;
    std::string path;
};

// The integer handle_ is the address of the OpenFolder made by Open or Enter; call this only when
// valid().
OpenFolder* Folder(intptr_t handle) {
    return reinterpret_cast<OpenFolder*>(handle);
}

// The link bit is tested before the folder bit: DIRECTORY|REPARSE_POINT gives FolderLink,
// REPARSE_POINT alone gives OtherLink, DIRECTORY alone gives Folder.
WalkKind KindOf(DWORD attributes) {
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A junction or a folder's symbolic link: a link, never entered.
        return folder ? WalkKind::FolderLink : WalkKind::OtherLink;
    }
    return folder ? WalkKind::Folder : WalkKind::File;
}

// Opens `path` as a folder for listing. Shared for deletion too: the walk
// removes a folder while it still holds it open.
::HANDLE OpenHandle(const std::string& path, bool followLink) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder at all; without
    // followLink, FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than what it leads to.
    return ::CreateFileA(
        path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

}  // namespace

// A moved-from WalkFolder holds -1, so it closes and frees nothing.
WalkFolder::~WalkFolder() {
    if (valid()) {
        ::CloseHandle(Folder(handle_)->handle);
        delete Folder(handle_);
    }
}

WalkFolder::WalkFolder(WalkFolder&& other) noexcept : handle_(other.handle_), mount_(other.mount_) {
    other.handle_ = -1;
}

// The destructor is called on this first, so the folder held until now is closed before the
// other's is taken over.
WalkFolder& WalkFolder::operator=(WalkFolder&& other) noexcept {
    if (this != &other) {
        this->~WalkFolder();
        handle_ = other.handle_;
        mount_ = other.mount_;
        other.handle_ = -1;
    }
    return *this;
}

// A path refused by CheckPath sets CheckPath's code; when the open fails, the system's own error
// is left as the last error.
WalkFolder WalkFolder::Open(const std::string& path, bool followLink) {
    const DWORD check = CheckPath(path);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return WalkFolder();
    }
    const ::HANDLE handle = OpenHandle(path, followLink);
    if (handle == INVALID_HANDLE_VALUE) {
        return WalkFolder();
    }
    BY_HANDLE_FILE_INFORMATION info;
    // An open that succeeds is still refused if it is not a folder, or if it is a link while links
    // are not followed (OPEN_REPARSE_POINT opened the link itself); both cases give
    // ERROR_DIRECTORY.
    if (!::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
        ::CloseHandle(handle);
        SetLastError(ERROR_DIRECTORY);
        return WalkFolder();
    }
    auto* folder = new OpenFolder{handle, path};
    SetLastError(ERROR_SUCCESS);
    // The volume serial becomes mount_, which every Enter from here compares against, so the walk
    // stays on one volume.
    return WalkFolder(reinterpret_cast<intptr_t>(folder), info.dwVolumeSerialNumber);
}

bool WalkFolder::List(std::vector<WalkEntry>& entries) const {
    // Cleared first, so a failed listing leaves no entries behind.
    entries.clear();
    if (!valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const std::string& path = Folder(handle_)->path;
    WIN32_FIND_DATAA found;
    const ::HANDLE search = ::FindFirstFileA(win32::Join(path, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") {
            continue;
        }
        WalkEntry entry{name, KindOf(found.dwFileAttributes), {}};
        if (!win32::IdentityOf(win32::Join(path, name), false, entry.identity)) {
            // An entry whose identity cannot be read is skipped rather than failing the listing.
            continue;  // gone meanwhile
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileA(search, &found));
    // The loop ends when FindNextFileA fails; its error, read right away, tells a normal end
    // (ERROR_NO_MORE_FILES) from a real failure.
    const ::DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        ::SetLastError(error);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

// Works from the path alone, without listing the folder; the identity is that of a link itself,
// never of what it leads to.
bool WalkFolder::Lookup(const std::string& name, WalkEntry& entry) const {
    if (!valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const std::string path = win32::Join(Folder(handle_)->path, name);
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    entry = WalkEntry{name, KindOf(attributes), {}};
    return win32::IdentityOf(path, false, entry.identity);
}

WalkFolder WalkFolder::Enter(const WalkEntry& entry) const {
    if (!valid()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WalkFolder();
    }
    const std::string path = win32::Join(Folder(handle_)->path, entry.name);
    // Opened again by path without following links, so a name swapped for a link or another folder
    // since it was listed is caught below.
    const ::HANDLE handle = OpenHandle(path, false);
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return WalkFolder();
    }
    BY_HANDLE_FILE_INFORMATION info;
    // The identity is the volume serial with the 64-bit index high << 32 | low, e.g. high 1, low 2
    // gives 0x100000002; it must equal the one from List or Lookup.
    const bool same =
        ::GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
        FileIdentity{info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
                                                    info.nFileIndexLow} == entry.identity;
    if (!same) {
        ::CloseHandle(handle);
        SetLastError(ERROR_PATH_NOT_FOUND);
        return WalkFolder();
    }
    // The child takes the parent's mount_; a folder on another volume (a mount point) gives
    // ERROR_NOT_SAME_DEVICE.
    if (info.dwVolumeSerialNumber != mount_) {
        ::CloseHandle(handle);
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return WalkFolder();
    }
    auto* folder = new OpenFolder{handle, path};
    SetLastError(ERROR_SUCCESS);
    return WalkFolder(reinterpret_cast<intptr_t>(folder), mount_);
}

BOOL WalkFolder::DeleteEntry(const std::string& name) const {
    if (!valid()) {
        return win32::Fail(ERROR_INVALID_HANDLE);
    }
    const std::string path = win32::Join(Folder(handle_)->path, name);
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Real folders are refused here with ERROR_ACCESS_DENIED; they go through RemoveSubfolder once
    // emptied.
    if (folder && !link) {
        return win32::Fail(ERROR_ACCESS_DENIED);
    }
    // DeleteFileA refuses read-only files, so that bit is cleared first; if clearing it fails, the
    // deletion's own error is what is returned.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    // A link to a folder is removed as a folder entry: the link goes, what
    // it leads to stays.
    return win32::Answer(folder ? ::RemoveDirectoryA(path.c_str()) != 0
                                : ::DeleteFileA(path.c_str()) != 0);
}

BOOL WalkFolder::RemoveSubfolder(const std::string& name) const {
    if (!valid()) {
        return win32::Fail(ERROR_INVALID_HANDLE);
    }
    const std::string path = win32::Join(Folder(handle_)->path, name);
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    // Links and non-folders give ERROR_DIRECTORY; when the attributes cannot be read,
    // RemoveDirectoryA is still tried and its error is returned.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
        return win32::Fail(ERROR_DIRECTORY);
    }
    return win32::Answer(::RemoveDirectoryA(path.c_str()) != 0);
}

BOOL WalkFolder::MakeSubfolder(const std::string& name) const {
    if (!valid()) {
        return win32::Fail(ERROR_INVALID_HANDLE);
    }
    // A name that already exists makes CreateDirectoryA fail, and its error is left as the last
    // error.
    return win32::Answer(
        ::CreateDirectoryA(win32::Join(Folder(handle_)->path, name).c_str(), nullptr) != 0);
}

void WalkFolder::ClearOwnAttributes() const {
    if (!valid()) {
        return;
    }
    const std::string& path = Folder(handle_)->path;
    const ::DWORD attributes = ::GetFileAttributesA(path.c_str());
    const ::DWORD cleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Only when read-only, hidden or system is set; e.g. DIRECTORY|READONLY|ARCHIVE (0x31) is
    // written back as ARCHIVE (0x20), with the directory bit left out of the value set.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & cleared) != 0) {
        ::SetFileAttributesA(path.c_str(), attributes & ~cleared & ~FILE_ATTRIBUTE_DIRECTORY);
    }
}

BOOL WalkFolder::CopyEntry(const std::string& name, const WalkFolder& target,
                           const std::string& targetName, DWORD dwCopyFlags) const {
    if (!valid() || !target.valid()) {
        return win32::Fail(ERROR_INVALID_HANDLE);
    }
    // Both folders must be open; dwCopyFlags go to CopyFileExA unchanged, with no progress
    // callback.
    return win32::Answer(
        ::CopyFileExA(win32::Join(Folder(handle_)->path, name).c_str(),
                      win32::Join(Folder(target.handle_)->path, targetName).c_str(), nullptr,
                      nullptr, nullptr, dwCopyFlags) != 0);
}

BOOL WalkFolder::MoveEntry(const std::string& name, const WalkFolder& target,
                           const std::string& targetName, bool replace) const {
    if (!valid() || !target.valid()) {
        return win32::Fail(ERROR_INVALID_HANDLE);
    }
    // Without replace, an existing target makes the move fail; without MOVEFILE_COPY_ALLOWED,
    // MoveFileExA does not move across volumes.
    return win32::Answer(
        ::MoveFileExA(win32::Join(Folder(handle_)->path, name).c_str(),
                      win32::Join(Folder(target.handle_)->path, targetName).c_str(),
                      replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0);
}

}  // namespace platform
