/*
 * Holds one process-wide table of system calls, starting with the real getxattr and statx.
 */
#include "platform/posix/syscalls_posix.h"

#include <sys/xattr.h>

namespace platform {

SystemCalls& Syscalls() {
    static SystemCalls calls{::getxattr, ::statx};
    return calls;
}

}  // namespace platform
