// The readers and rules of a recognition, each of which can be switched off
// to measure what it does: FTR_WITHOUT names those to leave out, separated by
// commas ("FTR_WITHOUT=kor,mend-stop"). With it unset everything runs; it is
// a tool for developers, read at the start of each recognition, and a name it
// does not know is said on standard error so that a measurement of a
// misspelt rule is not taken for one of no effect.
#pragma once

#include <string>

namespace engine {

enum class Rule {
    kKor,             // the second Korean model on the syllables in doubt
    kHanja,           // the Han model on what stands in parentheses
    kHanjaWords,      // the Han model on lines in mixed script
    kEnglishRuns,     // the English model on each Latin run alone
    kEnglishLine,     // the English model on the Latin parts among their words
    kSwallowedWords,  // the English model on ink left of a lone particle
    kUnreadInk,       // the English model on ink nothing was read of
    kFaintStop,       // a light full stop at a line's end
    kMendDashes,      // dashes before a letter made hyphens
    kMendEnding,      // "-ㅁ니다" made "-ㅂ니다"
    kMendStop,        // a full stop before a word taken out
    kMendComma,       // a full stop after 면 or 며 made a comma
    kMendCapitalI,    // an I that begins a word no English word begins so made l
    kMendAnd,         // 및 inside a word made 밋 or 밌
    kPaper,           // a photographed sheet found on its ground and flattened
    kEdgeMasses,      // dark ground reaching the page's edge painted paper
    kShadedEdges,     // paper shaded toward a side edge (a book's binding) lifted
    kGrounds,         // a screenshot's flat grounds made paper, their text dark
    kBlurredPrint,    // an enlarged screenshot's small light print taken whole
    kBullets,         // a list's round bullets taken out
    kCheckBoxes,      // a form's check boxes taken out
    kWideBlanks,      // white wider than two characters in a line narrowed before it is read
    kOrientation,     // a page turned upright when the orientation model says so
    kCount
};

// The name FTR_WITHOUT and the trace know `rule` by.
const char* RuleName(Rule rule);

// Sets which rules are on from FTR_WITHOUT: all but those it names.
void SwitchRulesFromEnvironment();

// Sets which rules are on from a list of names as FTR_WITHOUT gives them;
// returns the names it does not know, separated by commas (empty when none).
std::string SwitchOff(const std::string& names);

// True unless `rule` was switched off.
bool IsOn(Rule rule);

}  // namespace engine
