// Light text on dark or coloured backgrounds (slides, banners, title bars)
// turned into dark text on a light background, area by area, so that the
// rest of the engine sees one polarity.
#pragma once

struct Pix;

namespace engine {

// Inverts, in the 8-bit gray `gray`, every area whose text is lighter than
// its background. An area is a connected stretch of background darker than
// paper; it is inverted when more of its pixels stand out above its ground
// (the gray most of them have) than below it (light strokes), or, on a dark
// ground with no strokes either way, so that an empty dark bar does not
// become ink. Stretches
// too small to be areas that lie inside one area (the strokes and counters of
// a large title) go with it; light pixels joined to large paper through light
// pixels (a light panel's corners) stay.
void MakeTextDark(Pix* gray);

}  // namespace engine
