// A sheet of paper photographed lying on a desk: found by its four corners
// and drawn flat. A page shot at an angle shrinks towards its far edge, so
// each line slopes its own way, and the desk and the paper's edge round it
// break into marks the recogniser reads as junk; drawn flat, the sheet is a
// scan like any other.
#pragma once

#include "engine/Geometry.h"
#include "engine/ImageInput.h"

namespace engine {

// The sheet of `gray` (8-bit) drawn flat, the desk and the sheet's edge left
// out, when `gray` shows one sheet, lighter than a ground with nothing
// written on it that surrounds it; otherwise `gray` as it is. A slide or
// banner (light text on a dark ground round a light panel) is left as it is.
// `toPage` follows what was drawn: a point of the result is mapped by it as
// before, after being carried back to where it lay in `gray`.
PixPtr FlattenedPaper(PixPtr gray, Projection& toPage);

}  // namespace engine
