// Where a point of a prepared image lies on the page it was made from. Every
// stage that moves pixels (drawing a photographed sheet flat, squaring a
// fax's pixels, deskewing, scaling, turning a page upright, cutting a line
// out and levelling it) is a projective map of the plane, so one 3 x 3 matrix
// carries a word's box from the line the recogniser read back to the page the
// user gave: the searchable PDF's words must lie over their ink there.
#pragma once

#include <array>

#include "engine/Symbols.h"

namespace engine {

class Projection {
  public:
    // The identity: every point stays where it is.
    Projection();

    static Projection Translation(double dx, double dy);
    static Projection Scaling(double sx, double sy);
    // A turn by `radians` about (cx, cy), clockwise on the screen (y grows
    // downwards), as Leptonica's pixRotate turns an image by a positive
    // angle.
    static Projection Rotation(double radians, double cx, double cy);
    // Where a point of the image Leptonica's pixRotate made by turning one of
    // `width` x `height` by `radians` lay before: given the image's size,
    // pixRotate first centres it in a larger one of `turnedWidth` x
    // `turnedHeight`, so that its corners stay, then turns that about its
    // centre.
    static Projection BeforeRotate(double radians, int width, int height, int turnedWidth,
                                   int turnedHeight);
    // Leptonica's eight projective coefficients (getProjectiveXformCoeffs):
    // x' = (c0 x + c1 y + c2) / (c6 x + c7 y + 1), y' = (c3 x + c4 y + c5) /
    // (c6 x + c7 y + 1).
    static Projection FromCoefficients(const float* c);

    // First `then`'s map, then this one: (a * b)(p) = a(b(p)).
    Projection operator*(const Projection& then) const;

    // The point (x, y) mapped.
    void Apply(double x, double y, double& mappedX, double& mappedY) const;

    // The smallest box round the four corners of `box` mapped, kept inside
    // [0, width) x [0, height).
    Box MapBox(const Box& box, int width, int height) const;

  private:
    std::array<double, 9> m_;  // row by row
};

}  // namespace engine
