#pragma once

struct Pix;

namespace engine {

// Takes the bullets out of the prepared page: each is cleared from the
// layout's black and white `binary` and painted paper in `gray`, the page the
// lines are read from, whose typical character is `height` pixels high. A
// bullet is a filled round dot at the start of a line, standing at the
// middle of the text after it: a list's disc, which the recogniser reads as
// a full stop, a middle dot or an asterisk. A full stop stands on the line's
// foot; a middle dot between words has ink before it.
void ClearBullets(Pix* binary, Pix* gray, int height);

// Takes a form's check boxes out of the prepared page the same way: a square
// about as high as the text, empty (a frame) or checked (filled), set apart
// from what precedes it, with its label close after it and nothing over or
// under it. The recogniser reads a frame as 디, o or O, a filled one as a
// syllable of junk.
void ClearCheckBoxes(Pix* binary, Pix* gray, int height);

}  // namespace engine
