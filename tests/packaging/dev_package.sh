#!/usr/bin/env bash
# Installs the build into a scratch prefix, as the -dev package would, and
# builds the program of docs/library.md against the installed library: with
# CMake's find_package and with pkg-config; then a C program against the
# engine's C header. Each is run.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The program as the documentation gives it: the first C++ block after its
# heading.
mkdir -p "$work/note"
awk '/^## Building against the installed library/ {found = 1}
     found && /^```cpp/ {inside = 1; next}
     inside && /^```/ {exit}
     inside {print}' "$source/docs/library.md" > "$work/note/note.cpp"
grep -q 'clsFileControl' "$work/note/note.cpp"
cat > "$work/note/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(note CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(FullTextRecognition 1 REQUIRED)
add_executable(note note.cpp)
target_link_libraries(note PRIVATE FullTextRecognition::filecontrol)
CMAKE
cmake -S "$work/note" -B "$work/note/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/note/build" >/dev/null
"$work/note/build/note" "$work/by-cmake.txt" | grep -q '인식된 글'

export PKG_CONFIG_PATH
PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name ftr-filecontrol.pc)")"
libdir="$(pkg-config --variable=libdir ftr-filecontrol)"
# shellcheck disable=SC2046
g++ -std=c++20 "$work/note/note.cpp" -o "$work/note-pc" $(pkg-config --cflags --libs ftr-filecontrol) \
    -Wl,-rpath,"$libdir"
"$work/note-pc" "$work/by-pkg-config.txt" | grep -q '인식된 글'

# Only the portable interface is installed: no private header of a backend.
if find "$prefix/include" -name '*_posix.h' -o -name '*_win32.h' | grep -q .; then
    echo "private headers installed"; exit 1
fi

# The engine's C interface, from C: a call without a path is refused (0).
cat > "$work/engine.c" <<'C'
#include <korvexocr.h>
#include <stdio.h>
int main(void) {
    char buffer[KORVEXOCR_BUFFER_SIZE];
    KorvexOCRDocument* document = 0;
    const int32_t text = KorvexOCRText_Ex(0, buffer);
    const int32_t read = KorvexOCRDocument_Ex(0, 0, 0, &document);
    printf("%d %d\n", text, read);
    return text == 0 && read == 0 && document == 0 ? 0 : 1;
}
C
# shellcheck disable=SC2046
gcc -std=c99 -Wall -Werror "$work/engine.c" -o "$work/engine" $(pkg-config --cflags --libs korvexocr)
"$work/engine"
echo "the installed library and engine build and run"
