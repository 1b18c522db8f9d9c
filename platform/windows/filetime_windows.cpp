/*
 * Converts the layer's FILETIME values through the system's calendar calls: to local time using
 * the time zone's rule for that instant, and to a calendar breakdown. Both functions reject null
 * pointers with ERROR_INVALID_PARAMETER and clear the last error on success.
 */
#include "platform/filetime.h"

#include "platform/lasterror.h"
#include "platform/windows/win32.h"

namespace platform {

// Through the calendar and the zone's rules for that instant, not
// ::FileTimeToLocalFileTime, which applies today's daylight saving to every
// time of the year.
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
    if (lpFileTime == nullptr || lpLocalFileTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The layer's time is turned into the system's FILETIME before any calendar call, and the
    // sub-millisecond ticks are read from this converted value too.
    const ::FILETIME utc = win32::ToSystem(*lpFileTime);
    ::SYSTEMTIME utcCalendar;
    ::SYSTEMTIME localCalendar;
    ::FILETIME local;
    if (!::FileTimeToSystemTime(&utc, &utcCalendar) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utcCalendar, &localCalendar) ||
        !::SystemTimeToFileTime(&localCalendar, &local)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The calendar holds milliseconds: the ticks below one are carried over.
    ULARGE_INTEGER shifted;
    shifted.LowPart = local.dwLowDateTime;
    shifted.HighPart = local.dwHighDateTime;
    ULARGE_INTEGER given;
    given.LowPart = utc.dwLowDateTime;
    given.HighPart = utc.dwHighDateTime;
    // For example, a given time ending in ...123456789 ticks has 6789 ticks (0.6789 ms) that the
    // millisecond calendar dropped; they are added back to the shifted value.
    shifted.QuadPart += given.QuadPart % 10000;
    lpLocalFileTime->dwLowDateTime = shifted.LowPart;
    lpLocalFileTime->dwHighDateTime = shifted.HighPart;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime) {
    if (lpFileTime == nullptr || lpSystemTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ::FILETIME time = win32::ToSystem(*lpFileTime);
    ::SYSTEMTIME calendar;
    // When the system refuses the time, its own reason stays as the last error.
    if (!::FileTimeToSystemTime(&time, &calendar)) {
        return FALSE;
    }
    *lpSystemTime = {calendar.wYear, calendar.wMonth,  calendar.wDayOfWeek, calendar.wDay,
                     calendar.wHour, calendar.wMinute, calendar.wSecond,    calendar.wMilliseconds};
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace platform
