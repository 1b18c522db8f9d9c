/*
 * Gives the local time as a std::tm. A clock set through SetLocalClock takes the place of the
 * system clock, and the mutex guards that clock between the two functions.
 */
#include "filecontrol/Clock.h"

#include <mutex>

#include "platform/filetime.h"

namespace filecontrol {

namespace {
std::mutex clockMutex;
// When this is empty, the system clock is used.
std::function<std::tm()> replacement;
}  // namespace

std::tm LocalNow() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (replacement) {
            return replacement();
        }
    }
    // Through the layer's file times, which know the zone on every system.
    const platform::FILETIME utc = platform::FileTimeFromUnix(std::time(nullptr), 0);
    platform::FILETIME localTime;
    platform::SYSTEMTIME calendar;
    std::tm local{};
    // If either conversion fails, an all-zero tm is returned.
    if (platform::FileTimeToLocalFileTime(&utc, &localTime) &&
        platform::FileTimeToSystemTime(&localTime, &calendar)) {
        // tm counts years from 1900 and months from 0, so a wMonth of 3 becomes tm_mon 2.
        local.tm_year = calendar.wYear - 1900;
        local.tm_mon = calendar.wMonth - 1;
        local.tm_mday = calendar.wDay;
        local.tm_hour = calendar.wHour;
        local.tm_min = calendar.wMinute;
        local.tm_sec = calendar.wSecond;
        local.tm_wday = calendar.wDayOfWeek;
        // tm_yday is not filled, and daylight saving is left unknown.
        local.tm_isdst = -1;
    }
    return local;
}

void SetLocalClock(std::function<std::tm()> clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    replacement = std::move(clock);
}

}  // namespace filecontrol
