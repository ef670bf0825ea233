#pragma once
// Small value types of the engine: vectors, colours, rectangles and 2D affine transforms.
#include <cmath>
#include <cstdint>

namespace bv::engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color, Color) = default;
};

// An axis-aligned rectangle in view units, y up, (x, y) its lower-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  [[nodiscard]] Vec2 center() const { return {x + w / 2, y + h / 2}; }
  friend bool operator==(Rect, Rect) = default;
};

// The part two rectangles share; its width or height is 0 or less when they do not meet.
[[nodiscard]] inline Rect overlap(Rect a, Rect b) {
  const float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
  return {x0, y0, std::fmin(a.x + a.w, b.x + b.w) - x0, std::fmin(a.y + a.h, b.y + b.h) - y0};
}

// Row-major 2D affine transform: [a b tx; c d ty].
struct Affine {
  float a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;

  static Affine translate(Vec2 t) { return {1, 0, t.x, 0, 1, t.y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, 0, sy, 0}; }
  static Affine rotate(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, 0, sn, cs, 0};
  }
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.a * n.tx + m.b * n.ty + m.tx,
            m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d, m.c * n.tx + m.d * n.ty + m.ty};
  }
  [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  [[nodiscard]] float determinant() const { return a * d - b * c; }
  // The inverse, or none when the transform collapses space (a zero scale).
  [[nodiscard]] bool invert(Affine& out) const {
    const float det = determinant();
    if (std::fabs(det) < 1e-12f) return false;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    out = {ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
    return true;
  }
};

}  // namespace bv::engine
