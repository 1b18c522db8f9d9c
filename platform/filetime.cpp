/*
 * Converts a Unix time in seconds and nanoseconds to a FILETIME count of 100-nanosecond ticks
 * since 1601.
 */
#include "platform/filetime.h"

namespace platform {

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    constexpr int64_t kTicksPerSecond = 10000000;
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
    // Unix time 0 gives 116444736000000000 ticks; times before 1601 are clamped to 0.
    const int64_t ticks = (seconds + kSecondsFrom1601To1970) * kTicksPerSecond + nanoseconds / 100;
    const auto whole = static_cast<uint64_t>(ticks < 0 ? 0 : ticks);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(whole & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(whole >> 32);
    return ft;
}

}  // namespace platform
