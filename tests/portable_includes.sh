#!/usr/bin/env bash
# Fails, naming each line, when code outside platform/ includes a header of
# POSIX or of the C library's system interface, or the Win32 API's: the
# operating system is reached through the platform layer alone, so that a
# backend can be added by adding files. Tests (tests/) may include them.
set -euo pipefail
root="$1"
found="$(grep -rniE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dlfcn|dirent|pthread|windows|shellapi|shlobj)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<sys/' \
    "$root/app" "$root/cli" "$root/engine" "$root/filecontrol" || true)"
if [ -n "$found" ]; then
    echo "system headers outside platform/:"
    echo "$found"
    exit 1
fi
echo "no POSIX or Win32 header outside platform/"
