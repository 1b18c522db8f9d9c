/*
 * Emulates the Win32 FindFirstFile, FindNextFile and FindClose calls over POSIX folders.
 * FindFirstFileFieldsA splits the name into a resolved folder and a last component: a component
 * without wildcards is looked up once and gets a handle with no folder stream, while a wildcard
 * opens the folder and Advance reads entries until one matches. Each handle is a heap FindState
 * recorded in a mutex-guarded set, so Lookup and FindClose refuse handles never issued or already
 * closed. FindClose must be called once per handle to close the stream and free the state.
 */
#include "platform/find.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/entry_posix.h"
#include "platform/posix/errno_posix.h"
#include "platform/wildcard.h"

namespace platform {

namespace {

// One open search: the folder stream, the folder, the pattern and the fields asked for, kept from
// FindFirstFileFieldsA to FindClose.
struct FindState {
    // With no stream, FindNextFileA answers ERROR_NO_MORE_FILES at once.
    DIR* dir = nullptr;  // null for a single named entry
    std::string folder;
    std::string pattern;  // UTF-8
    // Passed on to BitsFromType and QueryEntryAt to choose how much each entry's lookup must
    // gather.
    DWORD fields = FIND_FIELDS_ALL;
};

// Guards liveHandles, since handles may be used and closed from several threads.
std::mutex handlesMutex;
// Every FindState handed out and not yet closed; the handle value is the state's own address.
std::unordered_set<FindState*> liveHandles;

// A handle absent from the set yields null, so a stale or foreign handle is never dereferenced.
FindState* Lookup(HANDLE h) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    auto* state = static_cast<FindState*>(h);
    return liveHandles.count(state) != 0 ? state : nullptr;
}

// The whole structure is zeroed first, so fields not set here read as zero.
void Fill(const std::string& name, const EntryInfo& info, WIN32_FIND_DATA* data) {
    *data = WIN32_FIND_DATA{};
    data->dwFileAttributes = info.attributes;
    data->ftCreationTime = info.creationTime;
    data->ftLastAccessTime = info.lastAccessTime;
    data->ftLastWriteTime = info.lastWriteTime;
    // The 64-bit size is split in two halves: 0x100000005 bytes gives a high part of 1 and a low
    // part of 5.
    data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFFu);
    // The name is cut to MAX_PATH - 1 bytes so the terminator always fits.
    const size_t len = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
    std::memcpy(data->cFileName, name.data(), len);
    data->cFileName[len] = '\0';
}

std::string Join(const std::string& folder, const std::string& name) {
    // A folder already ending in the separator gets none added: "/" and "etc" give "/etc", not
    // "//etc".
    if (!folder.empty() && folder.back() == kPathSeparator) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

// The entry's folder and link bits from its directory entry alone, where the
// caller asks for nothing more, the file system records the type and the
// entry is no link; false when a stat must tell.
bool BitsFromType(const dirent& entry, DWORD fields, EntryInfo& info) {
    // Passes only when the fields are the folder bit alone or with the link bit; DT_UNKNOWN leaves
    // the type unrecorded and a link needs a stat to tell what it leads to.
    if ((fields & ~FIND_FIELD_LINK_BIT) != FIND_FIELD_FOLDER_BIT || entry.d_type == DT_UNKNOWN ||
        entry.d_type == DT_LNK) {
        return false;
    }
    info = EntryInfo{};
    info.attributes = entry.d_type == DT_DIR ? FILE_ATTRIBUTE_DIRECTORY : 0;
    return true;
}

// Moves to the next matching entry of the folder; false when there is none.
bool Advance(FindState& state, WIN32_FIND_DATA* data) {
    while (true) {
        // Cleared so that a null from readdir at the folder's end, which leaves errno alone, is
        // told apart from a read error.
        errno = 0;
        const dirent* entry = ::readdir(state.dir);
        if (entry == nullptr) {
            SetLastError(errno == 0 ? ERROR_NO_MORE_FILES : ErrorFromErrno(errno, state.folder));
            return false;
        }
        // Names are converted with FromAnsi before matching, since the stored pattern was
        // converted the same way.
        if (!MatchesWildcard(FromAnsi(entry->d_name), state.pattern)) {
            continue;
        }
        EntryInfo info;
        // Otherwise the entry is queried relative to the open folder's descriptor, with the joined
        // path alongside.
        if (!BitsFromType(*entry, state.fields, info) &&
            !QueryEntryAt(::dirfd(state.dir), entry->d_name, Join(state.folder, entry->d_name),
                          state.fields, info)) {
            continue;  // removed meanwhile
        }
        // The name stored is the entry's raw bytes, not the converted form used for matching.
        Fill(entry->d_name, info, data);
        return true;
    }
}

// Inserted under the lock before the handle is returned, so Lookup sees it from the first call.
HANDLE Register(FindState* state) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    liveHandles.insert(state);
    return state;
}

}  // namespace

// Results and failures are reported through SetLastError; the first match is already in
// lpFindFileData on success.
HANDLE FindFirstFileFieldsA(const std::string& lpFileName, WIN32_FIND_DATA* lpFindFileData,
                            DWORD fields) {
    if (lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const DWORD check = CheckPath(lpFileName);
    if (check != ERROR_SUCCESS) {
        // An empty name is reported as a missing path rather than as an invalid name.
        SetLastError(check == ERROR_INVALID_NAME && lpFileName.empty() ? ERROR_PATH_NOT_FOUND
                                                                       : check);
        return INVALID_HANDLE_VALUE;
    }
    // A name ending in the separator has an empty last component to look for, so it is reported as
    // not found.
    if (lpFileName.back() == kPathSeparator) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Names are looked up as Windows does: exactly first, then regardless
    // of case.
    const std::string folder = ResolvePath(ParentFolder(lpFileName));
    const std::string pattern = LastComponent(lpFileName);

    // Without wildcards the name names one entry, looked up directly rather than by reading the
    // folder.
    if (!HasWildcards(pattern)) {
        std::string path = lpFileName;
        std::string name = pattern;
        // For "/home/u/." realpath gives "/home/u", so the entry is reported as "u"; when realpath
        // fails the dot name stays.
        if (name == "." || name == "..") {
            // The folder itself, under its own name.
            char* real = ::realpath(path.c_str(), nullptr);
            if (real != nullptr) {
                name = LastComponent(real);
                ::free(real);
            }
        } else {
            // Trailing dots and blanks are dropped and case is resolved, so the name reported is
            // the one on disk.
            path = ResolvePath(path);
            name = LastComponent(path);
        }
        EntryInfo info;
        if (!QueryEntryAt(AT_FDCWD, path.c_str(), path, fields, info)) {
            return INVALID_HANDLE_VALUE;
        }
        // An empty last component, as when the path resolves to the root, falls back to the name
        // as given.
        Fill(name.empty() ? pattern : name, info, lpFindFileData);
        auto* state = new FindState{nullptr, folder, pattern, fields};
        SetLastError(ERROR_SUCCESS);
        return Register(state);
    }

    // ENOENT and ENOTDIR both mean the folder itself is missing, so both become
    // ERROR_PATH_NOT_FOUND.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        const int err = errno;
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : ErrorFromErrno(err, folder));
        return INVALID_HANDLE_VALUE;
    }
    auto* state = new FindState{dir, folder, FromAnsi(pattern), fields};
    // The first match is read now; when there is none, or reading fails, the state is freed and
    // ERROR_FILE_NOT_FOUND replaces whatever Advance set.
    if (!Advance(*state, lpFindFileData)) {
        ::closedir(dir);
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return Register(state);
}

// An unknown handle and a null buffer both answer ERROR_INVALID_HANDLE.
BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATA* lpFindFileData) {
    FindState* state = Lookup(hFindFile);
    if (state == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state->dir == nullptr) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return Advance(*state, lpFindFileData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE hFindFile) {
    FindState* state = nullptr;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        auto* candidate = static_cast<FindState*>(hFindFile);
        // Erasing under the lock lets only one of two racing closes of the same handle go on to
        // free it; the stream is closed after the lock is released.
        if (liveHandles.erase(candidate) != 0) {
            state = candidate;
        }
    }
    if (state == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state->dir != nullptr) {
        ::closedir(state->dir);
    }
    delete state;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
