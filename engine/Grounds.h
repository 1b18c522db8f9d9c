// The flat grounds of a page drawn by a computer (a messenger's coloured
// room and bubbles, a date label, a web page's shaded cells, avatars) made
// paper, with the text on each turned dark on white, so that the rest of
// the engine sees a screenshot as it sees printed paper.
#pragma once

struct Pix;

namespace engine {

// In the 8-bit gray `gray`: every ground, a large stretch of one gray short
// of paper white, is painted white, and what it encloses (the text drawn on
// it, down to any smaller ground inside it, which is dealt with in turn) is
// rescaled so that the ground's gray becomes white: dark text stays dark,
// and light text on a darker ground (white on a blue bubble, on a grey
// label) is inverted. Scans and photographs have no stretch flat enough and
// are left as they are; so is white paper.
void FlattenGrounds(Pix* gray);

}  // namespace engine
