/*
 * Keeps one atomic bit mask of rules switched off. Each bit's position is the index of its name in
 * kNames, which is also the Rule value. SwitchOff parses a comma-separated list of names and
 * replaces the whole mask in one store. IsOn tests a single bit. SwitchRulesFromEnvironment feeds
 * FTR_WITHOUT to SwitchOff and reports any names it does not know.
 */
#include "engine/Switches.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace engine {

namespace {

constexpr const char* kNames[] = {"kor",
                                  "hanja",
                                  "hanja-words",
                                  "english-runs",
                                  "english-line",
                                  "swallowed-words",
                                  "unread-ink",
                                  "faint-stop",
                                  "mend-dashes",
                                  "mend-ending",
                                  "mend-stop",
                                  "mend-comma",
                                  "mend-capital-i",
                                  "mend-and",
                                  "paper",
                                  "edge-masses",
                                  "shaded-edges",
                                  "grounds",
                                  "blurred-print",
                                  "bullets",
                                  "check-boxes",
                                  "wide-blanks",
                                  "orientation"};
// This checks the count only. A name listed out of the enum's order would switch off the wrong
// rule.
static_assert(std::size(kNames) == static_cast<size_t>(Rule::kCount), "a name for every rule");

// One bit per rule that is off. The workers of a page read it while the
// caller's thread may set it for the next recognition only.
std::atomic<unsigned> switchedOff{0};

}  // namespace

const char* RuleName(Rule rule) {
    return kNames[static_cast<size_t>(rule)];
}

std::string SwitchOff(const std::string& names) {
    unsigned off = 0;
    std::string unknown;
    std::istringstream list(names);
    // Empty items, as in "kor,,mend-stop" or after a trailing comma, are skipped, and a name given
    // twice just sets its bit again.
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty()) {
            continue;
        }
        bool known = false;
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (name == kNames[i]) {
                off |= 1u << i;
                known = true;
            }
        }
        if (!known) {
            // Unknown names keep their order: "kor,foo,bar" returns "foo,bar".
            unknown += (unknown.empty() ? "" : ",") + name;
        }
    }
    // The mask is replaced, not added to, so an empty list turns every rule back on.
    switchedOff = off;
    return unknown;
}

void SwitchRulesFromEnvironment() {
    const char* names = std::getenv("FTR_WITHOUT");
    // An unset variable reads as an empty list, so all rules run.
    const std::string unknown = SwitchOff(names != nullptr ? names : "");
    if (!unknown.empty()) {
        std::fprintf(stderr, "FTR_WITHOUT: no rule is called %s\n", unknown.c_str());
    }
}

bool IsOn(Rule rule) {
    return (switchedOff.load(std::memory_order_relaxed) & (1u << static_cast<unsigned>(rule))) == 0;
}

}  // namespace engine
