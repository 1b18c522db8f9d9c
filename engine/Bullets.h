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

}  // namespace engine
