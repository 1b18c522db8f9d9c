/*
 * Reads and edits INI text in place. SplitLines indexes the content into lines that keep their own
 * break bytes. The finder and the setter walk those lines and track whether they are inside the
 * first section of the wanted name. The setter splices exactly one line into the original bytes,
 * so every other byte, mixed line-break styles included, comes out unchanged.
 */
#include "platform/profile_text.h"

#include <vector>

#include "platform/text.h"

namespace platform {

namespace {

struct Line {
    size_t start;    // first byte of the line
    size_t textEnd;  // end of its text, before the line break
    size_t end;      // after its line break
};

// A break is "\r\n", a lone '\r' or a lone '\n'. For example, "a\r\nb\nc" gives {0,1,3}, {3,4,5}
// and {5,6,6}. Empty content gives no lines, and a final break adds no empty line.
std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        const size_t brk = content.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.push_back({pos, content.size(), content.size()});
            break;
        }
        size_t next = brk + 1;
        if (content[brk] == '\r' && next < content.size() && content[next] == '\n') {
            ++next;
        }
        lines.push_back({pos, brk, next});
        pos = next;
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // There is a non-blank byte here, so last >= first.
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// The section name of a header line, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    // Only the text up to the first ']' is the name: "[abc] ; x" gives "abc". Its blanks are left
    // for SameName to trim.
    const size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return text.substr(1, close - 1);
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string_view> KeyOf(std::string_view text) {
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    // The key ends at the first '=', so "a=b=c" has key "a" and value "b=c".
    return text.substr(0, eq);
}

std::string_view TextOf(std::string_view content, const Line& line) {
    return content.substr(line.start, line.textEnd - line.start);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key) {
    // Only the first section of the name counts, as for the writer: a key
    // that stands only in a later copy is missing.
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        const std::string_view text = TextOf(content, line);
        if (const auto name = SectionOf(text)) {
            // Reaching the next header ends the first matching section, so a later copy is never
            // searched.
            if (inSection) {
                return std::nullopt;
            }
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        const auto lineKey = KeyOf(text);
        if (!lineKey || !SameName(*lineKey, key)) {
            continue;
        }
        // The key starts at offset 0 of the text, so its size plus one skips the '='.
        std::string_view value = TrimBlanks(text.substr(lineKey->size() + 1));
        // Only a matching pair is removed: "'x'" gives x, but a lone '"' stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value) {
    const std::string newLine = std::string(key) + "=" + std::string(value) + "\r\n";
    const std::vector<Line> lines = SplitLines(content);
    bool inSection = false;
    bool sectionFound = false;
    // Starting at the header's end puts the new line right after a header that has only blank
    // lines below it. Trailing blank lines stay after the new entry.
    size_t insertAt = 0;  // after the last non-blank line of the section
    for (const Line& line : lines) {
        const std::string_view text = TextOf(content, line);
        if (const auto name = SectionOf(text)) {
            if (inSection) {
                break;  // the section ended without the key
            }
            inSection = SameName(*name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = line.end;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        // The whole old line, break included, is replaced, so a line that ended in "\n" now ends
        // in "\r\n".
        if (const auto lineKey = KeyOf(text); lineKey && SameName(*lineKey, key)) {
            std::string out(content.substr(0, line.start));
            out += newLine;
            out += content.substr(line.end);
            return out;
        }
        if (!TrimBlanks(text).empty()) {
            insertAt = line.end;
        }
    }
    std::string out(content);
    if (!sectionFound) {
        // A break is added only when the content lacks one, so the new header starts its own line.
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') {
            out += "\r\n";
        }
        out += "[" + std::string(section) + "]\r\n" + newLine;
        return out;
    }
    std::string head(content.substr(0, insertAt));
    if (!head.empty() && head.back() != '\n' && head.back() != '\r') {
        head += "\r\n";  // the section's last line had no line break
    }
    return head + newLine + std::string(content.substr(insertAt));
}

bool FitsOneProfileEntry(std::string_view section, std::string_view key, std::string_view value) {
    using namespace std::string_view_literals;
    // The sv literals keep their NUL byte, which a plain char string would end at.
    return key.find_first_of("\r\n\0"sv) == std::string_view::npos &&
           section.find_first_of("\r\n]\0"sv) == std::string_view::npos &&
           value.find_first_of("\r\n\0"sv) == std::string_view::npos;
}

}  // namespace platform
