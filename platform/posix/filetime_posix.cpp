/*
 * Converts FILETIME values, 100-nanosecond ticks since 1601-01-01 UTC split into two 32-bit
 * halves, into local FILETIME values and into calendar SYSTEMTIME fields. Ticks and FromTicks join
 * and split the halves, and both conversions work on the joined 64-bit count.
 */
#include "platform/filetime.h"

#include <chrono>
#include <ctime>

#include "platform/lasterror.h"

namespace platform {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

uint64_t Ticks(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
    if (lpFileTime == nullptr || lpLocalFileTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t ticks = Ticks(*lpFileTime);
    // The UTC offset is looked up for that instant itself, so daylight saving then in force
    // applies; an instant where tm_gmtoff is 7200 gains 7200 × 10,000,000 ticks.
    const auto seconds = static_cast<std::time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) -
                                                  kSecondsFrom1601To1970);
    ::tzset();
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t shifted = static_cast<int64_t>(ticks) + local.tm_gmtoff * kTicksPerSecond;
    // A western offset applied to a time near 1601 would fall before tick zero, so it is refused
    // rather than wrapped.
    if (shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpLocalFileTime = FromTicks(static_cast<uint64_t>(shifted));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime) {
    // A set top bit would make the count negative as a signed tick value, so such times are
    // refused.
    if (lpFileTime == nullptr || lpSystemTime == nullptr ||
        (lpFileTime->dwHighDateTime & 0x80000000u) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    using namespace std::chrono;
    const uint64_t ticks = Ticks(*lpFileTime);
    const uint64_t millisecondsTotal = ticks / 10000;
    const auto daysSince1601 = static_cast<int64_t>(millisecondsTotal / 86400000);
    const uint64_t msOfDay = millisecondsTotal % 86400000;
    // Ticks 116444736000000000 give 11644473600000 ms, 134774 days and msOfDay 0, so the date is
    // 1970-01-01, a Thursday, wDayOfWeek 4.
    const sys_days day = sys_days(year{1601} / January / 1) + days{daysSince1601};
    const year_month_day ymd{day};
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    st.wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    st.wHour = static_cast<WORD>(msOfDay / 3600000);
    st.wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
    st.wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
    *lpSystemTime = st;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
