// Two Korean models' readings of one line, weighed syllable by syllable.
#pragma once

#include <vector>

#include "engine/Confidences.h"
#include "engine/Symbols.h"

namespace engine {

// The indexes of the Hangul syllables of `symbols` read with less than
// kDoubtedSyllable.
std::vector<size_t> DoubtedSyllables(const std::vector<Symbol>& symbols);

// Puts in `symbols`, one model's reading of a line, the syllables that `other`,
// another model's reading of the same image (or of stretches of it, see
// WordSurroundings), is surer of. Only words of Hangul syllables, with no other
// character than ASCII marks (a full stop, a comma, a bracket), are weighed,
// each against the word of `other` whose syllables overlap its syllables most,
// when those overlap by four fifths of the wider and there are as many; then
// each syllable is taken from the reading with the higher confidence in it,
// with that confidence. The marks stay as `symbols` has them. The two Korean
// models that Debian ships misread different letter shapes (one takes the ㅂ of
// "옵션" for ㅁ, the other the ㅍ of "프" for ㄹ) and each is less sure where it is
// wrong; words that differ in length or in script are where the two disagree
// about the line itself, and stay.
void TakeSurerSyllables(std::vector<Symbol>& symbols, const std::vector<Symbol>& other);

}  // namespace engine
