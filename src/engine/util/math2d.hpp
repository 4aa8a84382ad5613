/*
 * Provides value types for 2D geometry and colour, with no state outside each object. Transforms
 * map points, multiply to nest one placement inside another, and invert to go back. Rectangles are
 * a corner plus a size, with bottom at y + h, so y grows downward. Angles are in radians and the
 * == operators compare exactly, so results reached by different arithmetic may not match.
 */
#pragma once
// Small 2D value types shared by the scene, drawing and the game rules.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/util/color.hpp"

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    // Component by component, as for a scale; dot() gives the scalar product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies in the direction rotated() turns for a positive angle: (1, 0) cross (0,
    // 1) is 1.
    float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // The zero vector stays zero instead of dividing by zero; (3, 4) gives (0.6, 0.8).
    Vec2 normalized() const { float l = length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
    // A positive angle turns +x toward +y, which looks clockwise with y pointing down.
    Vec2 rotated(float a) const { float c = std::cos(a), s = std::sin(a); return {x * c - y * s, x * s + y * c}; }
    static Vec2 from_angle(float a) { return {std::cos(a), std::sin(a)}; }
};

struct Vec2i {
    int x = 0, y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

struct Rect2 {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect2&) const = default;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    // Left and top edges are inside, right and bottom are not, so a point on the border of two
    // adjoining rectangles belongs to just one. A negative width or height contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    // Strict comparisons: rectangles that merely share an edge do not intersect.
    bool intersects(const Rect2& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Recti {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Recti&) const = default;
};

// Colour with float channels; values above 1 brighten (drawn by an extra additive pass).
struct Color {
    // The default is opaque white, which leaves another colour unchanged when multiplied.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color rgba8(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha as well, which the colour lerp relies on.
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color with_alpha(float na) const { return {r, g, b, na}; }
    bool brightens() const { return r > 1.f || g > 1.f || b > 1.f; }
};

// Parsed content colours into drawing colours.
constexpr Color to_color(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color to_color(const Rgba8& c) { return Color::rgba8(c.r, c.g, c.b, c.a); }

// Rounds, then clamps before narrowing: 0.5 gives 128, and 1.5 gives 255 where a bare cast of 383
// would wrap to 127.
inline uint8_t to_byte(float v) { return uint8_t(std::clamp(std::lround(v * 255.f), 0l, 255l)); }

// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Xform2D {
    // The default is the identity. (a, b) is where the x axis lands, (c, d) the y axis and (tx,
    // ty) the origin.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Xform2D translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Xform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Position, then rotation, then skew (radians, shears x by y), then scale: the order a node
    // places its children in.
    static Xform2D make(Vec2 pos, float rot, Vec2 scale, float skew = 0) {
        const float cr = std::cos(rot), sr = std::sin(rot);
        // Skew is added to the angle of the y axis only, so the x axis keeps the plain rotation
        // and both keep their scaled lengths.
        const float cs = std::cos(rot + skew), ss = std::sin(rot + skew);
        return {cr * scale.x, sr * scale.x, -ss * scale.y, cs * scale.y, pos.x, pos.y};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and offsets that have no position.
    Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right side acts first, so a parent goes on the left. translate(10, 0) * scaling(2, 2)
    // takes (1, 1) to (12, 2); the other order gives (22, 2).
    Xform2D operator*(const Xform2D& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
                b * o.tx + d * o.ty + ty};
    }
    Xform2D inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {};
        const float id = 1.f / det;
        Xform2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        // Needs the inverted axes already in r. For scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
        // so 12 maps back to 1.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    Vec2 origin() const { return {tx, ty}; }
    bool axis_aligned() const { return b == 0 && c == 0; }
    // The box around a transformed rectangle.
    Rect2 bounds(const Rect2& r) const {
        // Rotation or mirroring can make any corner the outermost, so all four are mapped. This
        // also keeps the size from going negative under a negative scale.
        Vec2 p[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}), apply({r.x + r.w, r.y + r.h})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// t is not clamped, so values outside 0 to 1 run past the ends: 10 to 20 at 1.5 gives 25.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Color lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

}  // namespace eng
