#include "platform/paths.h"

#include "platform/lasterror.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// Where the last component of `path` starts: after its last separator, or
// after a drive's colon ("C:name").
size_t LastComponentStart(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (win32::IsSeparator(path[i - 1]) || (i == 2 && path[1] == ':')) {
            return i;
        }
    }
    return 0;
}

// The length of the root that starts `path`: "C:\", "\", "\\server\share\",
// "C:" or nothing.
size_t RootLength(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && win32::IsSeparator(path[2]) ? 3 : 2;
    }
    if (path.size() >= 2 && win32::IsSeparator(path[0]) && win32::IsSeparator(path[1])) {
        size_t end = 2;
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            while (end < path.size() && !win32::IsSeparator(path[end])) {
                ++end;
            }
            if (end < path.size()) {
                ++end;
            }
        }
        return end;
    }
    return !path.empty() && win32::IsSeparator(path[0]) ? 1 : 0;
}

// `path` without the dots and blanks that end its last component, which the
// system drops too; "." and ".." stay.
std::string WithoutTrailingDotsAndBlanks(const std::string& path) {
    const size_t start = LastComponentStart(path);
    const size_t kept = path.find_last_not_of(". ");
    if (kept == std::string::npos || kept < start) {
        return path;
    }
    return path.substr(0, kept + 1);
}

}  // namespace

// The ANSI calls take at most MAX_PATH bytes with the NUL; a component at
// most 255.
DWORD CheckPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return ERROR_INVALID_NAME;
    }
    if (path.size() >= MAX_PATH) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    size_t length = 0;
    for (const char c : path) {
        length = win32::IsSeparator(c) ? 0 : length + 1;
        if (length > 255) {
            return ERROR_FILENAME_EXCED_RANGE;
        }
    }
    return ERROR_SUCCESS;
}

std::string ParentFolder(const std::string& path) {
    const size_t start = LastComponentStart(path);
    if (start == 0) {
        return ".";
    }
    const size_t root = RootLength(path);
    if (start <= root) {
        return path.substr(0, root);
    }
    return path.substr(0, start - 1);
}

std::string LastComponent(const std::string& path) {
    return path.substr(LastComponentStart(path));
}

// The file system looks names up regardless of case by itself: only the
// ending dots and blanks are the layer's to drop.
std::string ResolvePath(const std::string& path) {
    return WithoutTrailingDotsAndBlanks(path);
}

std::string ResolveFolderOf(const std::string& path) {
    return WithoutTrailingDotsAndBlanks(path);
}

// Asked of the folder itself: a file made there and deleted again at once.
bool MayCreateIn(const std::string& folder, std::string& why) {
    char probe[MAX_PATH];
    if (::GetTempFileNameA(folder.c_str(), "ftr", 0, probe) == 0) {
        why = ErrorText(::GetLastError());
        return false;
    }
    ::DeleteFileA(probe);
    return true;
}

std::string MakeTemporaryFolder(const std::string& prefix, std::string& why) {
    char folder[MAX_PATH];
    const ::DWORD length = ::GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        why = ErrorText(::GetLastError());
        return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            win32::Join(std::string(folder, length),
                        prefix + std::to_string(::GetCurrentProcessId()) + "-" +
                            std::to_string(::GetTickCount64() % 1000000 + attempt));
        if (::CreateDirectoryA(path.c_str(), nullptr)) {
            return path;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            why = ErrorText(::GetLastError());
            return {};
        }
    }
    why = ErrorText(ERROR_ALREADY_EXISTS);
    return {};
}

}  // namespace platform
