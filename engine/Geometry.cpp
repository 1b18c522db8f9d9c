/*
 * Keeps a projective map as a 3 x 3 matrix, row by row, acting on column vectors (x, y, 1). The
 * builders return fresh matrices and operator* composes them with the right-hand map applied
 * first. Apply divides by the third coordinate, and MapBox maps a box's four corners and clamps
 * their hull to the page.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Projection::Projection() : m_{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

Projection Projection::Translation(double dx, double dy) {
    Projection p;
    // The shift sits in the last column, so it is added to every point's x and y.
    p.m_ = {1, 0, dx, 0, 1, dy, 0, 0, 1};
    return p;
}

Projection Projection::Scaling(double sx, double sy) {
    Projection p;
    p.m_ = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    return p;
}

Projection Projection::Rotation(double radians, double cx, double cy) {
    const double c = std::cos(radians), s = std::sin(radians);
    Projection turn;
    // With y growing downwards, a positive angle turns clockwise on the screen.
    turn.m_ = {c, -s, 0, s, c, 0, 0, 0, 1};
    // Read right to left: the centre is moved to the origin, turned about it, then moved back.
    return Translation(cx, cy) * turn * Translation(-cx, -cy);
}

Projection Projection::BeforeRotate(double radians, int width, int height, int turnedWidth,
                                    int turnedHeight) {
    // Integer division: for width 100 and turnedWidth 141, the shift is -(41 / 2) = -20 and the
    // turn's centre x is 70. The turn is undone first, then the centring offset is removed.
    return Translation(-(turnedWidth - width) / 2, -(turnedHeight - height) / 2) *
           Rotation(-radians, turnedWidth / 2, turnedHeight / 2);
}

Projection Projection::FromCoefficients(const float* c) {
    Projection p;
    // The ninth entry is 1, matching the constant 1 in Leptonica's denominator.
    p.m_ = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 1};
    return p;
}

Projection Projection::operator*(const Projection& then) const {
    Projection product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += m_[row * 3 + k] * then.m_[k * 3 + column];
            }
            product.m_[row * 3 + column] = sum;
        }
    }
    return product;
}

void Projection::Apply(double x, double y, double& mappedX, double& mappedY) const {
    // The third coordinate; it is exactly 1 for translations, scalings and turns.
    const double w = m_[6] * x + m_[7] * y + m_[8];
    // A point the map sends to infinity lies far outside any page; it is
    // kept finite so that boxes clip it to the page's edge.
    const double scale = std::fabs(w) < 1e-12 ? 1e12 : 1 / w;
    mappedX = (m_[0] * x + m_[1] * y + m_[2]) * scale;
    mappedY = (m_[3] * x + m_[4] * y + m_[5]) * scale;
}

Box Projection::MapBox(const Box& box, int width, int height) const {
    // Sentinels beyond any page, so the first corner sets all four bounds.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (const auto& [x, y] : {std::pair{box.left, box.top}, std::pair{box.right, box.top},
                               std::pair{box.left, box.bottom}, std::pair{box.right, box.bottom}}) {
        double mx = 0, my = 0;
        Apply(x, y, mx, my);
        left = std::min(left, mx);
        right = std::max(right, mx);
        top = std::min(top, my);
        bottom = std::max(bottom, my);
    }
    auto clamp = [](double v, int limit) {
        // Clamps to [0, limit] inclusive, then rounds: with width 10, -3.4 gives 0 and 10.6 gives
        // 10.
        return static_cast<int>(std::lround(std::clamp(v, 0.0, static_cast<double>(limit))));
    };
    return Box{clamp(left, width), clamp(top, height), clamp(right, width), clamp(bottom, height)};
}

}  // namespace engine
