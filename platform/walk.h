// Tree walks that delete, copy or move, made through open folders.
//
// A walk opens each folder once and examines, enters, deletes, makes, copies
// and renames its entries relative to that open folder, never by a path that
// is looked up again from the top. Entering a subfolder checks that its name
// still holds the folder that was listed and refuses a link there, so a
// folder that another process swaps for a link while the walk runs is never
// followed, and the walk stays inside the tree it was given. A folder where
// another file system (or another view of one, a bind mount) is mounted is
// listed as a mount point and never entered: what is mounted there is not
// part of the tree.
//
// Each open folder holds one descriptor while it is open, so a walk holds one
// per level it is below its top; a tree deeper than the process may hold
// descriptors is refused at that depth with ERROR_TOO_MANY_OPEN_FILES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/win32types.h"

namespace platform {

enum class WalkKind {
    File,        // a regular file, or anything else that is no folder and no link
    Folder,      // a folder of the same mounted file system
    MountPoint,  // a folder where something else is mounted
    FolderLink,  // a symbolic link to a folder
    OtherLink,   // a symbolic link to anything else, or to nothing
};

struct WalkEntry {
    std::string name;  // in the code page
    WalkKind kind = WalkKind::File;
    FileIdentity identity;  // of the entry itself, not of what a link leads to
};

class WalkFolder {
  public:
    WalkFolder() = default;
    ~WalkFolder();
    WalkFolder(WalkFolder&& other) noexcept;
    WalkFolder& operator=(WalkFolder&& other) noexcept;
    WalkFolder(const WalkFolder&) = delete;
    WalkFolder& operator=(const WalkFolder&) = delete;

    // Opens the folder `path` (code page), looked up as the find service
    // does. A link as its last component is followed only with
    // `followLink`; otherwise it is refused with ERROR_DIRECTORY, as is an
    // entry that is no folder. An invalid object, with the last error set,
    // on failure.
    static WalkFolder Open(const std::string& path, bool followLink);

    bool valid() const { return handle_ >= 0; }

    // The entries, "." and ".." left out, in the file system's order. False,
    // with the last error set, when the folder cannot be read.
    bool List(std::vector<WalkEntry>& entries) const;

    // The entry `name` as it is now; false, with the last error set, when
    // there is none.
    bool Lookup(const std::string& name, WalkEntry& entry) const;

    // Opens the subfolder `entry` listed from this folder, only when its name
    // still holds that same folder and it is no mount point: otherwise
    // refused with ERROR_PATH_NOT_FOUND (something else is there now) or
    // ERROR_NOT_SAME_DEVICE (a mount point).
    WalkFolder Enter(const WalkEntry& entry) const;

    // Deletes the file or link `name`, a read-only one too (as it goes on
    // Windows once its attributes are cleared). A link is deleted as a link;
    // nothing it leads to is touched. A folder is refused with
    // ERROR_ACCESS_DENIED.
    BOOL DeleteEntry(const std::string& name) const;

    // Removes the empty subfolder `name`; a link there is refused with
    // ERROR_DIRECTORY, a folder that holds entries with ERROR_DIR_NOT_EMPTY.
    BOOL RemoveSubfolder(const std::string& name) const;

    // Makes the subfolder `name`; ERROR_ALREADY_EXISTS when the name is taken.
    BOOL MakeSubfolder(const std::string& name) const;

    // Clears the attributes stored for this folder itself (its read-only,
    // hidden, system, ...), so that its removal is not refused for them.
    void ClearOwnAttributes() const;

    // Copies the entry `name` into `target` as `targetName`, as CopyFileExA
    // does (the same flags; with COPY_FILE_COPY_SYMLINK a link is copied as a
    // link). Without that flag a link to a file is copied as the file it
    // leads to, as Windows copies one.
    BOOL CopyEntry(const std::string& name, const WalkFolder& target, const std::string& targetName,
                   DWORD dwCopyFlags) const;

    // Renames the entry `name` to `targetName` in `target`, replacing a file
    // there with `replace`, otherwise refused with ERROR_ALREADY_EXISTS.
    // ERROR_NOT_SAME_DEVICE when the two folders lie on different file
    // systems.
    BOOL MoveEntry(const std::string& name, const WalkFolder& target, const std::string& targetName,
                   bool replace) const;

  private:
    WalkFolder(intptr_t handle, uint64_t mount) : handle_(handle), mount_(mount) {}
    intptr_t handle_ = -1;  // the open folder (a descriptor on POSIX)
    uint64_t mount_ = 0;    // what tells this folder's mount from another
};

}  // namespace platform
