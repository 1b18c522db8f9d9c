// Korean written in mixed script ("政府는 來年 豫算案을") sets Hanja outside
// parentheses, as whole words or as a word's stem before its Hangul particle
// or ending. Neither Korean model has a Hanja in its character set: each
// reads them as improbable syllables, digits and marks it doubts ("政府는" as
// "따따는"). Where a line reads so, the Han model reads it too, and each word
// takes the Han model's Hanja for the part the Hangul model doubted, keeping
// the Hangul it was sure of.
#pragma once

#include <vector>

#include "engine/Symbols.h"

namespace engine {

// True when the Hangul model's reading `hangul` of a line of prose doubts so
// many of its characters that the line may be in mixed script: a line of
// Korean read well, even off a fax, doubts far fewer.
bool MayHoldHanjaWords(const std::vector<Symbol>& hangul);

// The reading `hangul` of a line with the Hanja of the Han model's reading
// `han` of the same image put in, word by word: a word's leading part that
// the Hangul model doubted takes the Hanja the Han model is sure of there,
// as many as that part is characters wide (the place of characters is
// counted in the line's pitch, since both models' boxes are loose); the
// syllables the Hangul model was sure of at the word's end stay, and so do
// those of the doubted part beyond the Hanja taken (a particle the Han model
// read as junk).
std::vector<Symbol> WithHanjaWords(const std::vector<Symbol>& hangul,
                                   const std::vector<Symbol>& han);

}  // namespace engine
