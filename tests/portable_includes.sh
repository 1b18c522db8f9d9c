#!/usr/bin/env bash
# Fails, naming each line, when code outside platform/ includes a header of
# POSIX or of the C library's system interface: the operating system is
# reached through the platform layer alone, so that another backend can be
# added by adding files. Tests of POSIX behaviour (tests/) may include them.
set -euo pipefail
root="$1"
found="$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dlfcn|dirent|pthread)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<sys/' \
    "$root/app" "$root/cli" "$root/engine" "$root/filecontrol" || true)"
if [ -n "$found" ]; then
    echo "POSIX headers outside platform/:"
    echo "$found"
    exit 1
fi
echo "no POSIX header outside platform/"
