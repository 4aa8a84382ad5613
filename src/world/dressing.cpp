/*
 * Works out how one map object is drawn, from tables and the cell's position, and returns a record
 * without touching the scene. A prop wins outright; otherwise the plain tile is the base, a big
 * picture replaces it and a picture variant replaces either. Each of the three builders returns
 * nothing when its record, rect or picture is unusable, so the next choice applies. Picks and
 * animation seeds depend on the cell, which makes the same cell dress the same way each time.
 */
#include "world/dressing.hpp"

#include <cmath>

#include "engine/util/color.hpp"
#include "world/tile_choice.hpp"

namespace {

// Without a picture_size hook no picture counts as existing. The test for a positive size also
// protects the division by the width in variant().
bool exists(const DressInput& in, const std::string& path) {
    if (path.empty() || !in.picture_size) return false;
    const eng::Vec2i s = in.picture_size(path);
    return s.x > 0 && s.y > 0;
}

// A colour text, or none for anything the parser refuses.
std::optional<eng::Color> tint_of(const eng::Json& obj, std::string_view key) {
    const eng::Json* t = eng::jget(obj, key);
    if (!t || !t->is_string()) return std::nullopt;
    auto c = eng::parse_html_color(t->get<std::string>());
    if (!c) return std::nullopt;
    return eng::to_color(*c);
}

std::optional<eng::Recti> rect_key(const eng::Json& obj) {
    const eng::Json* r = eng::jget(obj, "rect");
    return r ? Dress::rect_of(*r) : std::nullopt;
}

float lift(const DressInput& in) { return in.sway ? 8.f : 0.f; }

}  // namespace

PropAnim PropAnim::from(const eng::Json& anim, eng::Recti rect, int64_t seed) {
    PropAnim a;
    // frames and cols are raised to at least 1 because rect_at divides by them. Without cols the
    // sheet is read as a single row.
    a.on = true;
    a.frames = std::max(1, eng::jint(anim, "frames", 1));
    a.cols = std::max(1, eng::jint(anim, "cols", a.frames));
    a.fps = eng::jnum(anim, "fps", 4);
    if (!std::isfinite(a.fps)) a.fps = 4;
    a.x0 = rect.x;
    a.y0 = rect.y;
    a.w = rect.w;
    a.h = rect.h;
    a.seed = seed;
    return a;
}

eng::Recti PropAnim::rect_at(double now) const {
    const int n = std::max(1, frames);
    const int c = std::max(1, cols);
    // The seed shifts the start frame. With now 1, fps 4, seed 7, 4 frames and 2 columns, v is 11
    // and the frame is 3, which is column 1 of row 1.
    const double v = std::floor(now * fps + double(seed));
    // The remainder is taken while the value is still a double, so a large time never overflows
    // the int. A negative seed gives a negative remainder, which the next step moves back into
    // range.
    double m = std::isfinite(v) ? std::fmod(v, double(n)) : 0.0;
    if (m < 0) m += n;
    const int f = std::clamp(int(m), 0, n - 1);
    return {x0 + (f % c) * w, y0 + (f / c) * h, w, h};
}

namespace Dress {

std::optional<eng::Recti> rect_of(const eng::Json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    // Each number is checked before the conversion to int, so one bad entry rejects the whole
    // rect.
    for (const eng::Json& n : v)
        if (!eng::is_number(n) || !std::isfinite(eng::as_num(n))) return std::nullopt;
    eng::Recti r{eng::as_int(v[0]), eng::as_int(v[1]), eng::as_int(v[2]), eng::as_int(v[3])};
    if (r.w <= 0 || r.h <= 0) return std::nullopt;
    return r;
}

std::string hd_twin(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts as an extension only after the last slash: "a/b.png" gives "a/b_32.png", while
    // "a.b/c" gives "a.b/c_32.png".
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_ext ? path.substr(0, dot) : path) + "_32.png";
}

std::optional<Dressing> prop(const DressInput& in) {
    if (in.declines || !in.props) return std::nullopt;
    const eng::Json* glyph = eng::jget(eng::jobj(*in.props, "glyphs"), in.letter);
    if (!glyph || !glyph->is_object()) return std::nullopt;
    eng::Json p = *glyph;
    const eng::Json& vars = eng::jarr(*glyph, "variants");
    if (!vars.empty()) {
        // The count is one above the list's size because pick 0 stands for the glyph's own record.
        // A higher pick lays that variant's keys over the copy, replacing whole values and keeping
        // the keys it does not name.
        const int pick = TileChoice::variant_index(in.cell, int64_t(vars.size()) + 1);
        if (pick > 0 && vars[size_t(pick - 1)].is_object())
            for (auto it = vars[size_t(pick - 1)].begin(); it != vars[size_t(pick - 1)].end(); ++it)
                p[it.key()] = it.value();
    }
    const std::string file = eng::jstr(p, "file");
    const auto rect = rect_key(p);
    if (!rect || !exists(in, file)) return std::nullopt;

    Dressing d;
    d.kind = Dressing::Kind::prop;
    d.file = file;
    d.rect = *rect;
    const float h = float(rect->h);
    // The shift keeps the foot of a tall picture on the cell's lower edge: a height of 32 gives
    // -8, and sway lifts it by 8 more to -16.
    d.offset = {-float(eng::jnum(p, "ox")), -(h - 16) / 2 + float(eng::jnum(p, "dy")) - lift(in)};
    d.tall = h > 16;
    d.z = d.tall ? 2 : 0;
    d.color = tint_of(p, "tint").value_or(eng::Color::white());
    d.prop_tint = d.color;
    d.variant = true;
    d.big = d.tall;
    if (const eng::Json* ly = eng::jget(p, "light_y"); ly && eng::is_number(*ly)) d.light_y = eng::as_num(*ly);
    d.prop_foot = in.sprite_y + 8;
    const int64_t x = in.cell.x, y = in.cell.y;
    // The seed differs between neighbouring cells, so equal props do not move in step: cell (2, 1)
    // gets 11.
    if (const eng::Json* a = eng::jget(p, "anim"); a && a->is_object()) d.anim = PropAnim::from(*a, *rect, 3 * x + 5 * y);

    const std::string shadow = eng::jstr(p, "shadow");
    if (!shadow.empty()) {
        const eng::Json& s = eng::jobj(eng::jobj(*in.props, "shadows"), shadow);
        const auto sr = rect_key(s);
        const std::string sf = eng::jstr(s, "file");
        if (sr && exists(in, sf)) d.children.push_back({DressChild::Kind::shadow, "PropShadow", sf, *sr, {0, 8}, {}});
    }

    // The list holds pointers into p, so p must not change until the loop below is done.
    std::vector<const eng::Json*> overlays;
    if (const eng::Json* o = eng::jget(p, "overlay"); o && o->is_object()) overlays.push_back(o);
    for (const eng::Json& o : eng::jarr(p, "overlays"))
        if (o.is_object()) overlays.push_back(&o);
    // Counts only overlays that are really made. The name "PropOverlay" therefore goes to the
    // first usable one, even when an earlier record was skipped.
    int made = 0;
    for (const eng::Json* o : overlays) {
        const auto r = rect_key(*o);
        const std::string f = eng::jstr(*o, "file");
        if (!r || !exists(in, f)) continue;
        ++made;
        DressChild c{DressChild::Kind::overlay, made == 1 ? "PropOverlay" : "", f, *r,
                     {float(eng::jnum(*o, "dx")), 8 + float(eng::jnum(*o, "dy")) - float(r->h) / 2}, {}};
        if (const eng::Json* a = eng::jget(*o, "anim"); a && a->is_object())
            c.anim = PropAnim::from(*a, *r, 7 * x + 11 * y + made);
        d.children.push_back(std::move(c));
    }
    for (const eng::Json& fl : eng::jarr(p, "flecks")) {
        const auto r = rect_key(fl);
        const std::string f = eng::jstr(fl, "file");
        if (!r || !exists(in, f)) continue;
        d.children.push_back({DressChild::Kind::fleck, "", f, *r,
                              {float(eng::jnum(fl, "fx")), 8 - float(eng::jnum(fl, "fy")) - float(r->h) / 2}, {}});
    }
    return d;
}

std::optional<Dressing> big(const DressInput& in) {
    if (in.declines || !in.legend_entry) return std::nullopt;
    const eng::Json& b = eng::jobj(eng::jobj(*in.legend_entry, "big"), in.pack);
    const auto r = rect_key(b);
    const std::string f = eng::jstr(b, "file");
    if (!r || !exists(in, f)) return std::nullopt;
    Dressing d;
    d.kind = Dressing::Kind::big;
    d.file = f;
    d.rect = *r;
    d.offset = {0, -(float(r->h) - 16) / 2 - lift(in)};
    d.z = 2;
    d.big = true;
    return d;
}

std::optional<Dressing> variant(const DressInput& in) {
    if (in.declines || !in.legend_entry) return std::nullopt;
    const eng::Json& list = eng::jarr(eng::jobj(*in.legend_entry, "variants"), in.pack);
    if (list.empty()) return std::nullopt;
    const eng::Json& pick = list[size_t(TileChoice::variant_index(in.cell, int64_t(list.size())))];
    if (!pick.is_string()) return std::nullopt;
    std::string path = pick.get<std::string>();
    // The twin replaces the path only when its picture exists; otherwise the normal picture stays.
    if (in.hd && exists(in, hd_twin(path))) path = hd_twin(path);
    if (!exists(in, path)) return std::nullopt;
    const eng::Vec2i size = in.picture_size(path);
    // The picture is scaled to a width of 16. A 32 by 48 picture gets k 0.5 and a shown height of
    // 24; the shift of -4 is divided by k, giving -8, because offset counts unscaled pixels.
    const float k = 16.f / float(size.x);
    const float h = float(size.y) * k;
    Dressing d;
    d.kind = Dressing::Kind::variant;
    d.file = path;
    d.scale = k;
    d.offset = {0, (-(h - 16) / 2 - lift(in)) / k};
    d.z = h > 16 ? 2 : 0;
    d.color = eng::Color::white();
    d.variant = true;
    return d;
}

Dressing dress(const DressInput& in) {
    if (auto p = prop(in)) return *p;
    Dressing d;
    d.offset = {0, -lift(in)};
    if (auto b = big(in)) d = *b;
    if (auto v = variant(in)) d = *v;
    // The legend's tint reaches the plain tile and the big picture; a picture variant keeps its
    // white.
    if (!d.variant && in.legend_entry)
        if (auto t = tint_of(*in.legend_entry, "tint")) d.color = *t;
    return d;
}

}  // namespace Dress
