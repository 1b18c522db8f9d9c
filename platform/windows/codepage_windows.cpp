#include "platform/codepage.h"

#include <mutex>

#include "platform/text.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

std::mutex codePageMutex;
UINT explicitCodePage = 0;  // 0: the system's ANSI code page

// The number of a code page's name ("CP949", "EUC-KR", "UTF-8", "1252"), or
// 0 for a name the system does not know.
UINT NumberOf(const std::string& name) {
    const std::string upper = AsciiUpper(name);
    if (upper == "UTF-8" || upper == "UTF8") {
        return CP_UTF8;
    }
    if (upper == "EUC-KR" || upper == "EUCKR") {
        return 949;  // read and written as its superset
    }
    std::string digits = upper.rfind("CP", 0) == 0 ? upper.substr(2) : upper;
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const UINT number = static_cast<UINT>(std::stoul(digits));
    return ::IsValidCodePage(number) ? number : 0;
}

std::string NameOf(UINT number) {
    return number == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(number);
}

UINT InForce() {
    std::lock_guard<std::mutex> lock(codePageMutex);
    return explicitCodePage != 0 ? explicitCodePage : ::GetACP();
}

// Whether the converter takes a default character and best-fit flags for
// `page`: the stateful and GB18030 pages take neither.
bool TakesDefaultCharacter(UINT page) {
    return !(page == 42 || page == 54936 || page == 65000 || (page >= 50220 && page <= 50229) ||
             (page >= 57002 && page <= 57011));
}

// The UTF-16 units of one code point.
std::wstring Utf16Of(char32_t c) {
    if (c < 0x10000) {
        return std::wstring(1, static_cast<wchar_t>(c));
    }
    c -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

}  // namespace

std::string CodePageName() {
    return NameOf(InForce());
}

bool SetCodePage(const std::string& name) {
    const UINT number = name.empty() ? 0 : NumberOf(name);
    if (!name.empty() && number == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(codePageMutex);
    explicitCodePage = number;
    return true;
}

// "" is the system's; a POSIX-style name ("ko_KR.UTF-8", "ko_KR") is taken by
// its character set when it names one, otherwise by the locale's default ANSI
// code page; a name the system does not know counts as UTF-8, as on POSIX.
std::string CodePageForLocale(const std::string& localeName) {
    if (localeName.empty()) {
        return NameOf(::GetACP());
    }
    const size_t dot = localeName.find('.');
    if (dot != std::string::npos) {
        const UINT number = NumberOf(localeName.substr(dot + 1));
        return number != 0 ? NameOf(number) : "UTF-8";
    }
    std::wstring name(localeName.begin(), localeName.end());
    for (wchar_t& c : name) {
        if (c == L'_') {
            c = L'-';
        }
    }
    wchar_t number[8] = {};
    if (::GetLocaleInfoEx(name.c_str(), LOCALE_IDEFAULTANSICODEPAGE, number, 8) == 0) {
        return "UTF-8";
    }
    const UINT page = static_cast<UINT>(std::wcstoul(number, nullptr, 10));
    return page == 0 ? "UTF-8" : NameOf(page);
}

bool CodePageIsUtf8() {
    return InForce() == CP_UTF8;
}

// Each character on its own, so that what the code page cannot hold (or a
// byte that starts no UTF-8 sequence) becomes exactly one "?", never a
// look-alike of the system's best-fit tables.
std::string ToAnsi(std::string_view text) {
    const UINT page = InForce();
    if (page == CP_UTF8) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            out += '?';
            ++pos;
            continue;
        }
        const char32_t c = Utf8CodePoint(text, pos, length);
        pos += length;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const std::wstring units = Utf16Of(c);
        char bytes[8];
        BOOL usedDefault = FALSE;
        const bool plain = TakesDefaultCharacter(page);
        const int written = ::WideCharToMultiByte(
            page, plain ? WC_NO_BEST_FIT_CHARS : 0, units.data(), static_cast<int>(units.size()),
            bytes, sizeof bytes, plain ? "?" : nullptr, plain ? &usedDefault : nullptr);
        if (written <= 0 || usedDefault) {
            out += '?';
        } else {
            out.append(bytes, static_cast<size_t>(written));
        }
    }
    return out;
}

bool FitsCodePage(std::string_view text) {
    if (CodePageIsUtf8()) {
        return true;
    }
    return FromAnsi(ToAnsi(text)) == text;
}

std::string FromAnsi(std::string_view bytes) {
    const UINT page = InForce();
    if (page == CP_UTF8) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (size_t pos = 0; pos < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const size_t length = ::IsDBCSLeadByteEx(page, byte) ? 2 : 1;
        wchar_t units[2];
        const int count =
            pos + length <= bytes.size()
                ? ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data() + pos,
                                        static_cast<int>(length), units, 2)
                : 0;
        if (count <= 0) {
            out += '?';
            ++pos;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            AppendUtf8(out, units[i]);
        }
        pos += length;
    }
    return out;
}

}  // namespace platform
