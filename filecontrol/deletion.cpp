// Deletion: the files that match a pattern, and a whole folder tree, with the
// FileDelete event after every file.
//
// Nothing outside the named tree is touched: the tree is walked through open
// folders, so a symbolic link met on the way is deleted as a link, never
// entered and never cleared (clearing would change its target's attributes),
// even when it takes a folder's place while the walk runs; a folder where
// another file system is mounted is left with what it holds, and the tree is
// then reported as not removed; a path that is the root folder under any
// spelling is refused.
#include <string>
#include <vector>

#include "filecontrol/FindEntries.h"
#include "filecontrol/VbString.h"
#include "filecontrol/clsFileControl.h"
#include "platform/attributes.h"
#include "platform/codepage.h"
#include "platform/entries.h"
#include "platform/lasterror.h"
#include "platform/ui.h"
#include "platform/walk.h"

namespace filecontrol {

namespace {

constexpr char kSeparator = platform::kPathSeparator;

// The refusals both deletions make first, on the trimmed argument: nothing,
// or at most three characters (a lone separator or two, "*.*").
bool RefusedOutright(const std::string& trimmed) {
    return trimmed.empty() || vb::Len(trimmed) <= 3;
}

// Whether `path` (UTF-8) names the root folder, however it is spelled
// ("//", "/./", "/tmp/..").
bool IsRootFolder(const std::string& path) {
    platform::FileIdentity root;
    platform::FileIdentity identity;
    return platform::GetFileIdentity(platform::kPathSeparatorText, root) &&
           platform::GetFileIdentity(platform::ToAnsi(path.empty() ? "/" : path), identity) &&
           identity == root;
}

bool IsLink(platform::DWORD attributes) {
    return attributes != platform::INVALID_FILE_ATTRIBUTES &&
           (attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Deletes the file or link `ansiPath` as both deletions do: its attributes
// cleared first so that read-only, hidden and system files go too, and a
// link's left alone, since clearing them would change its target. The
// clearing is done only where the deletion needs it or fails: a file that
// goes at once ends as it would after the clearing, gone, and one that
// cannot go ends cleared either way, while the common case costs no write.
bool DeleteCleared(const std::string& ansiPath) {
    if (platform::DeleteFileA(ansiPath) == 1) {
        return true;
    }
    const platform::DWORD attributes = platform::GetFileAttributesA(ansiPath);
    if (attributes == 0 || IsLink(attributes)) {
        return false;
    }
    platform::SetFileAttributesA(ansiPath, 0);
    return platform::DeleteFileA(ansiPath) == 1;
}

void ShowError(const char* text) {
    platform::MsgBox(text, platform::vbCritical, std::string("확인"));
}

}  // namespace

bool clsFileControl::DelFile(const std::string& strFileName) {
    bool result = false;
    const bool ran = RunTrapped([&] {
        const std::string trimmed = vb::Trim(strFileName);
        if (RefusedOutright(trimmed)) {
            return;
        }
        StrArray listed;
        SearchFile(strFileName, listed);
        if (listed.UBound() < 0) {
            return;
        }
        const size_t last = strFileName.rfind(kSeparator);
        if (last == std::string::npos) {
            throw VbError(vberr::kInvalidCall);
        }
        const std::string folder = strFileName.substr(0, last);
        const std::string pattern = trimmed.substr(trimmed.rfind(kSeparator) + 1);
        // Every file of the root folder, under any spelling of the root.
        if (trimmed == "/*.*" || ((pattern == "*.*" || pattern == "*") && IsRootFolder(folder))) {
            return;
        }
        StrArray names;
        if (!SearchFile(trimmed, names)) {
            return;
        }
        result = true;
        for (int32_t i = 0; i <= names.UBound(); ++i) {
            if (!DeleteCleared(platform::ToAnsi(folder + kSeparator + names[i]))) {
                result = false;
                break;
            }
            bool cancel = false;
            if (FileDelete) {
                FileDelete(names[i], cancel);
            }
            if (cancel) {
                result = false;
                break;
            }
        }
    });
    if (!ran) {
        ShowError("File class DelFile error!!");
    }
    return result;
}

bool clsFileControl::RemoveFolder(const std::string& strRemovePath) {
    bool result = false;
    const bool ran = RunTrapped([&] {
        if (RefusedOutright(vb::Trim(strRemovePath))) {
            return;
        }
        std::string path = strRemovePath;
        while (!path.empty() && path.back() == kSeparator) {
            path.pop_back();
        }
        if (path.empty() || !platform::FitsCodePage(path) || !IsFolderExists(path) ||
            IsRootFolder(path)) {
            return;
        }
        const std::string ansiPath = platform::ToAnsi(path);
        if (IsLink(platform::GetFileAttributesA(ansiPath))) {
            // A link named as the tree is removed as a link and its target
            // stays.
            result = platform::RemoveDirectoryA(ansiPath) == 1;
            return;
        }
        bool leftMount = false;
        const platform::WalkFolder top = platform::WalkFolder::Open(ansiPath, false);
        result = RemoveFolderTree(top, nullptr, ansiPath, leftMount);
        // A tree with another file system mounted inside is not removed,
        // whatever went from around the mount point.
        if (leftMount) {
            result = false;
        }
    });
    if (!ran) {
        ShowError("File class RemoveFolder error!!");
    }
    return result;
}

bool clsFileControl::RemoveFolderTree(const platform::WalkFolder& folder,
                                      const platform::WalkFolder* parent, const std::string& name,
                                      bool& leftMount) {
    bool result = false;
    const bool ran = RunTrapped([&] {
        std::vector<platform::WalkEntry> entries;
        if (folder.valid() && folder.List(entries)) {
            // The listing's "." and ".." are passed over, a pump step each.
            platform::DoEvents();
            platform::DoEvents();
            for (const platform::WalkEntry& entry : entries) {
                const bool carryOn = [&] {
                    switch (entry.kind) {
                        case platform::WalkKind::MountPoint:
                            // Another file system: left with all it holds.
                            leftMount = true;
                            return false;
                        case platform::WalkKind::Folder: {
                            // Entered only while its name still holds the
                            // folder listed, never through a link put there.
                            const platform::WalkFolder inner = folder.Enter(entry);
                            if (!inner.valid() &&
                                platform::GetLastError() == platform::ERROR_NOT_SAME_DEVICE) {
                                leftMount = true;
                                return false;
                            }
                            if (!RemoveFolderTree(inner, &folder, entry.name, leftMount)) {
                                return false;
                            }
                            result = true;
                            return true;
                        }
                        case platform::WalkKind::FolderLink:
                            // A link to a folder: the link goes, nothing it
                            // leads to.
                            if (folder.DeleteEntry(entry.name) != 1) {
                                return false;
                            }
                            result = true;
                            return true;
                        default: {
                            if (folder.DeleteEntry(entry.name) != 1) {
                                return false;
                            }
                            bool cancel = false;
                            if (FileDelete) {
                                FileDelete(platform::FromAnsi(entry.name), cancel);
                            }
                            if (cancel) {
                                return false;
                            }
                            result = true;
                            return true;
                        }
                    }
                }();
                if (!carryOn) {
                    break;
                }
                platform::DoEvents();
            }
        }
        if (folder.valid()) {
            folder.ClearOwnAttributes();
        } else if (parent == nullptr) {
            // The top could not be opened as a folder (a file, or one that
            // may not be read): it is cleared by the path its caller named.
            const platform::DWORD own = platform::GetFileAttributesA(name);
            if (own != 0 && !IsLink(own)) {
                platform::SetFileAttributesA(name, 0);
            }
        }
        const bool removed = parent != nullptr ? parent->RemoveSubfolder(name) == 1
                                               : platform::RemoveDirectoryA(name) == 1;
        if (removed) {
            result = true;
        }
    });
    if (!ran) {
        ShowError("File class RemoveFolder error!!");
    }
    return result;
}

}  // namespace filecontrol
