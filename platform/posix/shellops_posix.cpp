#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/entries.h"
#include "platform/find.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/posix/desktop_gio.h"
#include "platform/posix/errno_posix.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/walk.h"
#include "platform/wildcard.h"

namespace platform {

namespace {

// The shell's answer when a folder would go into itself or below itself.
constexpr int DE_DESTSUBTREE = 0x76;

// The paths of a list that ends with two NULs.
std::vector<std::string> SplitList(const char* list) {
    std::vector<std::string> paths;
    while (list != nullptr && *list != '\0') {
        paths.emplace_back(list);
        list += paths.back().size() + 1;
    }
    return paths;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == kPathSeparatorText ? folder + name : folder + kPathSeparator + name;
}

std::string WithoutFinalSeparators(std::string path) {
    while (path.size() > 1 && path.back() == kPathSeparator) {
        path.pop_back();
    }
    return path;
}

bool IsRealFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFolderKind(WalkKind kind) {
    return kind == WalkKind::Folder || kind == WalkKind::MountPoint;
}

// Deletes for good what the open `folder` holds, through the open folders,
// so that nothing outside it is touched: a link goes as a link, a folder
// after its content, a mounted file system not at all.
DWORD DeleteContents(const WalkFolder& folder) {
    std::vector<WalkEntry> entries;
    if (!folder.List(entries)) {
        return GetLastError();
    }
    for (const WalkEntry& entry : entries) {
        if (entry.kind == WalkKind::MountPoint) {
            return ERROR_NOT_SAME_DEVICE;
        }
        if (entry.kind == WalkKind::Folder) {
            const WalkFolder inner = folder.Enter(entry);
            if (!inner.valid()) {
                return GetLastError();
            }
            const DWORD error = DeleteContents(inner);
            if (error != ERROR_SUCCESS) {
                return error;
            }
            if (!folder.RemoveSubfolder(entry.name)) {
                return GetLastError();
            }
        } else if (!folder.DeleteEntry(entry.name)) {
            return GetLastError();
        }
    }
    return ERROR_SUCCESS;
}

// Deletes a tree for good: a link as a link, a folder after its content.
DWORD DeleteTree(const std::string& path) {
    if (!IsRealFolder(path)) {
        return ::unlink(path.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno, path);
    }
    const WalkFolder folder = WalkFolder::Open(path, false);
    if (!folder.valid()) {
        return GetLastError();
    }
    const DWORD error = DeleteContents(folder);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    return ::rmdir(path.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno, path);
}

// One run of SHFileOperationA.
class Operation {
  public:
    explicit Operation(SHFILEOPSTRUCT& record) : record_(record) {}

    int Run() {
        const std::vector<std::string> sources = SplitList(record_.pFrom);
        if (sources.empty()) {
            return ERROR_INVALID_PARAMETER;
        }
        bool wildcards = false;
        for (const std::string& source : sources) {
            const DWORD error = Expand(source, wildcards);
            if (error != ERROR_SUCCESS) {
                return static_cast<int>(error);
            }
        }
        switch (record_.wFunc) {
            case FO_COPY:
            case FO_MOVE:
                return Transfer(sources.size() > 1 || wildcards);
            case FO_DELETE:
                return Delete();
            case FO_RENAME:
                return Rename();
            default:
                return ERROR_INVALID_PARAMETER;
        }
    }

  private:
    bool Flag(FILEOP_FLAGS flag) const { return (record_.fFlags & flag) != 0; }

    const char* Title() const {
        switch (record_.wFunc) {
            case FO_MOVE:
                return "파일 이동";
            case FO_DELETE:
                return "파일 삭제";
            case FO_RENAME:
                return "이름 바꾸기";
            default:
                return "파일 복사";
        }
    }

    // The sources a path stands for: the entries its wildcards match (files
    // only with FOF_FILESONLY), or the one entry it names, which must exist.
    DWORD Expand(const std::string& source, bool& wildcards) {
        const std::string path = ResolvePath(WithoutFinalSeparators(source));
        if (!HasWildcards(LastComponent(path))) {
            struct stat st {};
            if (CheckPath(path) != ERROR_SUCCESS || ::lstat(path.c_str(), &st) != 0) {
                return path.empty() ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno, path);
            }
            items_.push_back(path);
            return ERROR_SUCCESS;
        }
        wildcards = true;
        WIN32_FIND_DATA data;
        HANDLE find =
            FindFirstFileFieldsA(path, &data, FIND_FIELD_FOLDER_BIT | FIND_FIELD_LINK_BIT);
        if (find == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;  // nothing matched
        }
        const std::string folder = ParentFolder(path);
        do {
            const std::string name = data.cFileName;
            const bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (name != "." && name != ".." && !(folderEntry && Flag(FOF_FILESONLY))) {
                items_.push_back(Join(folder, name));
            }
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return ERROR_SUCCESS;
    }

    // Asks a question unless FOF_NOCONFIRMATION answers yes for the user.
    int Ask(const std::string& text, int32_t buttons) {
        return Flag(FOF_NOCONFIRMATION) ? vbYes : MsgBox(text, buttons | vbQuestion, Title());
    }

    // Makes a missing destination folder, asking first without
    // FOF_NOCONFIRMMKDIR; false when the user said no.
    bool MakeFolder(const std::string& folder, DWORD& error) {
        error = ERROR_SUCCESS;
        if (!Flag(FOF_NOCONFIRMMKDIR) &&
            MsgBox("'" + folder + "' 폴더가 없습니다.\n만드시겠습니까?", vbYesNo | vbQuestion,
                   Title()) != vbYes) {
            return false;
        }
        const int made = SHCreateDirectoryExA(record_.hwnd, folder, nullptr);
        error = made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS ? ERROR_SUCCESS
                                                                      : static_cast<DWORD>(made);
        return true;
    }

    // Brings the progress window up to date; false when the user cancelled.
    bool Progress(size_t done, const std::string& current) {
        if (Flag(FOF_SILENT)) {
            return true;
        }
        FileProgress progress;
        progress.title = record_.lpszProgressTitle != nullptr ? record_.lpszProgressTitle : Title();
        progress.done = static_cast<int64_t>(done);
        progress.total = static_cast<int64_t>(items_.size());
        progress.current = current;
        return ShowProgress(progress);
    }

    int Finish(DWORD error) {
        if (!Flag(FOF_SILENT)) {
            EndProgress();
        }
        return static_cast<int>(error);
    }

    int Transfer(bool severalSources) {
        const std::vector<std::string> destinations = SplitList(record_.pTo);
        if (destinations.empty()) {
            return ERROR_INVALID_PARAMETER;
        }
        const std::string& given = destinations.front();
        const std::string destination = ResolvePath(WithoutFinalSeparators(given));
        struct stat st {};
        const bool exists = ::stat(destination.c_str(), &st) == 0;
        const bool intoFolder = severalSources ||
                                (!given.empty() && given.back() == kPathSeparator) ||
                                (exists && S_ISDIR(st.st_mode));
        const std::string folder = intoFolder ? destination : ParentFolder(destination);
        if (!IsRealFolder(folder) && ::stat(folder.c_str(), &st) != 0) {
            DWORD error = ERROR_SUCCESS;
            if (!MakeFolder(folder, error)) {
                record_.fAnyOperationsAborted = TRUE;
                return ERROR_SUCCESS;
            }
            if (error != ERROR_SUCCESS) {
                return static_cast<int>(error);
            }
        }
        for (size_t i = 0; i < items_.size() && !stopped_; ++i) {
            const std::string& source = items_[i];
            if (!Progress(i, source)) {
                record_.fAnyOperationsAborted = TRUE;
                break;
            }
            const std::string target =
                intoFolder ? Join(folder, LastComponent(source)) : destination;
            if (IsRealFolder(source) && IsSameOrBelow(target, source)) {
                return Finish(DE_DESTSUBTREE);
            }
            const DWORD error =
                record_.wFunc == FO_MOVE ? Move(source, target) : Copy(source, target);
            if (error != ERROR_SUCCESS) {
                return Finish(error);
            }
        }
        return Finish(ERROR_SUCCESS);
    }

    // What to do with an existing entry `shown` that an item would go to:
    // ERROR_SUCCESS to go on (replace it, or merge into it when both are
    // folders), ERROR_CANCELLED when the user skipped it or stopped; or a
    // failure.
    DWORD Decide(bool sameFile, bool sourceFolder, bool targetFolder, const std::string& shown,
                 bool& merge) {
        if (sameFile) {
            return DE_SAMEFILE;
        }
        if (sourceFolder && targetFolder) {
            merge = true;
            return ERROR_SUCCESS;
        }
        if (sourceFolder || targetFolder) {
            return ERROR_ALREADY_EXISTS;  // a folder and a file never replace each other
        }
        const int answer = Ask("'" + shown + "' 파일이 이미 있습니다.\n바꾸시겠습니까?",
                               vbYesNoCancel | vbDefaultButton2);
        if (answer == vbYes) {
            return ERROR_SUCCESS;
        }
        record_.fAnyOperationsAborted = TRUE;
        stopped_ = answer == vbCancel;
        ++skipped_;
        return ERROR_CANCELLED;
    }

    // Decide() for the item `source` and the path `target`.
    DWORD Collision(const std::string& source, const std::string& target, bool& merge) {
        merge = false;
        struct stat from {};
        struct stat to {};
        if (::lstat(target.c_str(), &to) != 0) {
            return ERROR_SUCCESS;
        }
        const bool known = ::lstat(source.c_str(), &from) == 0;
        return Decide(known && from.st_dev == to.st_dev && from.st_ino == to.st_ino,
                      known && S_ISDIR(from.st_mode), S_ISDIR(to.st_mode), target, merge);
    }

    // Decide() for the entry `entry` of a folder and its namesake in `to`
    // (the folder `toPath`), whose existing entry, if any, becomes
    // `existing`.
    DWORD Collision(const WalkEntry& entry, const WalkFolder& to, const std::string& toPath,
                    WalkEntry& existing, bool& merge) {
        merge = false;
        if (!to.Lookup(entry.name, existing)) {
            return ERROR_SUCCESS;
        }
        return Decide(existing.identity == entry.identity, IsFolderKind(entry.kind),
                      IsFolderKind(existing.kind), Join(toPath, entry.name), merge);
    }

    DWORD Copy(const std::string& source, const std::string& target) {
        bool merge = false;
        const DWORD collision = Collision(source, target, merge);
        if (collision != ERROR_SUCCESS) {
            return collision == ERROR_CANCELLED ? ERROR_SUCCESS : collision;
        }
        if (!IsRealFolder(source)) {
            return CopyFileExA(source, target, nullptr, nullptr, nullptr, COPY_FILE_COPY_SYMLINK)
                       ? ERROR_SUCCESS
                       : GetLastError();
        }
        if (!merge && ::mkdir(target.c_str(), 0777) != 0) {
            return ErrorFromErrno(errno, target);
        }
        const WalkFolder from = WalkFolder::Open(source, false);
        const WalkFolder to = WalkFolder::Open(target, false);
        if (!from.valid() || !to.valid()) {
            return GetLastError();
        }
        return CopyContents(from, to, target);
    }

    // Copies what the open `from` holds into the open `to`, entering only
    // folders whose names still hold what was listed: a link is copied as a
    // link, never followed.
    DWORD CopyContents(const WalkFolder& from, const WalkFolder& to, const std::string& toPath) {
        return EachEntry(from, to, toPath, &Operation::CopyEntry);
    }

    // Does `step` with each entry the open `from` holds, into the open `to`,
    // until one fails or the user stops.
    DWORD EachEntry(const WalkFolder& from, const WalkFolder& to, const std::string& toPath,
                    DWORD (Operation::*step)(const WalkFolder&, const WalkEntry&, const WalkFolder&,
                                             const std::string&)) {
        std::vector<WalkEntry> entries;
        if (!from.List(entries)) {
            return GetLastError();
        }
        for (const WalkEntry& entry : entries) {
            const DWORD error = (this->*step)(from, entry, to, toPath);
            if (error != ERROR_SUCCESS || stopped_) {
                return error;
            }
        }
        return ERROR_SUCCESS;
    }

    DWORD CopyEntry(const WalkFolder& from, const WalkEntry& entry, const WalkFolder& to,
                    const std::string& toPath) {
        WalkEntry existing;
        bool merge = false;
        const DWORD collision = Collision(entry, to, toPath, existing, merge);
        if (collision != ERROR_SUCCESS) {
            return collision == ERROR_CANCELLED ? ERROR_SUCCESS : collision;
        }
        if (!IsFolderKind(entry.kind)) {
            return from.CopyEntry(entry.name, to, entry.name, COPY_FILE_COPY_SYMLINK)
                       ? ERROR_SUCCESS
                       : GetLastError();
        }
        if (!merge && (!to.MakeSubfolder(entry.name) || !to.Lookup(entry.name, existing))) {
            return GetLastError();
        }
        const WalkFolder inner = from.Enter(entry);
        const WalkFolder copy = inner.valid() ? to.Enter(existing) : WalkFolder();
        if (!copy.valid()) {
            return GetLastError();
        }
        return CopyContents(inner, copy, Join(toPath, entry.name));
    }

    DWORD Move(const std::string& source, const std::string& target) {
        bool merge = false;
        const DWORD collision = Collision(source, target, merge);
        if (collision != ERROR_SUCCESS) {
            return collision == ERROR_CANCELLED ? ERROR_SUCCESS : collision;
        }
        if (merge) {
            const WalkFolder from = WalkFolder::Open(source, false);
            const WalkFolder to = WalkFolder::Open(target, false);
            if (!from.valid() || !to.valid()) {
                return GetLastError();
            }
            const DWORD error = MergeContents(from, to, target);
            ::rmdir(source.c_str());  // stays when something in it was skipped
            return error;
        }
        if (MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
            return ERROR_SUCCESS;
        }
        if (GetLastError() != ERROR_NOT_SAME_DEVICE) {
            return GetLastError();
        }
        // A folder on another file system: copied whole, then deleted. A copy
        // that fails leaves the source as it was and takes its part copy
        // away again; one the user stopped keeps both.
        const int skippedBefore = skipped_;
        const DWORD copied = Copy(source, target);
        if (copied != ERROR_SUCCESS) {
            DeleteTree(target);
            return copied;
        }
        if (skipped_ != skippedBefore) {
            return ERROR_SUCCESS;
        }
        return DeleteTree(source);
    }

    // Moves what the open `from` holds into the open `to`, which exists:
    // folders on both sides are merged, everything else renamed over, or
    // copied whole and then deleted where the two lie on different file
    // systems.
    DWORD MergeContents(const WalkFolder& from, const WalkFolder& to, const std::string& toPath) {
        return EachEntry(from, to, toPath, &Operation::MoveEntry);
    }

    DWORD MoveEntry(const WalkFolder& from, const WalkEntry& entry, const WalkFolder& to,
                    const std::string& toPath) {
        WalkEntry existing;
        bool merge = false;
        const DWORD collision = Collision(entry, to, toPath, existing, merge);
        if (collision != ERROR_SUCCESS) {
            return collision == ERROR_CANCELLED ? ERROR_SUCCESS : collision;
        }
        if (merge) {
            const WalkFolder inner = from.Enter(entry);
            const WalkFolder into = inner.valid() ? to.Enter(existing) : WalkFolder();
            if (!into.valid()) {
                return GetLastError();
            }
            const DWORD error = MergeContents(inner, into, Join(toPath, entry.name));
            from.RemoveSubfolder(entry.name);  // stays when something in it was skipped
            return error;
        }
        if (from.MoveEntry(entry.name, to, entry.name, true)) {
            return ERROR_SUCCESS;
        }
        if (GetLastError() != ERROR_NOT_SAME_DEVICE) {
            return GetLastError();
        }
        if (!IsFolderKind(entry.kind)) {
            return from.CopyEntry(entry.name, to, entry.name, COPY_FILE_COPY_SYMLINK) &&
                           from.DeleteEntry(entry.name)
                       ? ERROR_SUCCESS
                       : GetLastError();
        }
        // A folder onto another file system: copied whole, then deleted, as
        // an item is.
        const int skippedBefore = skipped_;
        const DWORD copied = CopyEntry(from, entry, to, toPath);
        const WalkFolder inner = from.Enter(entry);
        if (copied != ERROR_SUCCESS) {
            WalkEntry made;
            if (to.Lookup(entry.name, made)) {
                const WalkFolder part = to.Enter(made);
                if (part.valid() && DeleteContents(part) == ERROR_SUCCESS) {
                    to.RemoveSubfolder(entry.name);
                }
            }
            return copied;
        }
        if (skipped_ != skippedBefore) {
            return ERROR_SUCCESS;
        }
        if (!inner.valid()) {
            return GetLastError();
        }
        const DWORD error = DeleteContents(inner);
        if (error != ERROR_SUCCESS) {
            return error;
        }
        return from.RemoveSubfolder(entry.name) ? ERROR_SUCCESS : GetLastError();
    }

    int Delete() {
        for (size_t i = 0; i < items_.size(); ++i) {
            const std::string& item = items_[i];
            if (!Progress(i, item)) {
                record_.fAnyOperationsAborted = TRUE;
                break;
            }
            const std::string question = Flag(FOF_ALLOWUNDO)
                                             ? "'" + item + "'을(를) 휴지통으로 옮기시겠습니까?"
                                             : "'" + item + "'을(를) 완전히 삭제하시겠습니까?";
            if (Ask(question, vbYesNo | vbDefaultButton2) != vbYes) {
                record_.fAnyOperationsAborted = TRUE;
                continue;
            }
            const DWORD error = Flag(FOF_ALLOWUNDO) ? MoveToTrash(item) : DeleteTree(item);
            if (error != ERROR_SUCCESS) {
                return Finish(error);
            }
        }
        return Finish(ERROR_SUCCESS);
    }

    int Rename() {
        const std::vector<std::string> destinations = SplitList(record_.pTo);
        if (items_.size() != 1 || destinations.size() != 1) {
            return ERROR_INVALID_PARAMETER;
        }
        return MoveFileExA(items_.front(), WithoutFinalSeparators(destinations.front()), 0)
                   ? ERROR_SUCCESS
                   : static_cast<int>(GetLastError());
    }

    SHFILEOPSTRUCT& record_;
    std::vector<std::string> items_;
    bool stopped_ = false;  // the user cancelled the rest
    int skipped_ = 0;       // entries the user chose to keep
};

}  // namespace

int SHFileOperationA(SHFILEOPSTRUCT* lpFileOp) {
    if (lpFileOp == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR_INVALID_PARAMETER;
    }
    lpFileOp->fAnyOperationsAborted = FALSE;
    const int answer = Operation(*lpFileOp).Run();
    SetLastError(static_cast<DWORD>(answer));
    return answer;
}

}  // namespace platform
