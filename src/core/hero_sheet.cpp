/*
 * Turns a hero's kind, facing and animation state into a frame number, places hands, heads and
 * names relative to that frame, and recolours armour on tall sheets. The kind string decides
 * between the two layouts, and on tall sheets the facing goes through tall_row, so the row order
 * is set in one place. For armour, tall_parts yields pixel rows and a tint per slot, frame_bands
 * moves such rows to fit another frame, and helm_dome and plate_rows paint rows through
 * metal_pixel. Nothing is kept between calls; the painters write straight into the image they are
 * given.
 */
#include "core/hero_sheet.hpp"

#include <algorithm>
#include <cmath>

using eng::Json;
using eng::Rgba;

namespace {

bool has_name(const Json& list, std::string_view name) {
    if (!list.is_array()) return false;
    for (const Json& e : list)
        if (e.is_string() && e.get_ref<const std::string&>() == name) return true;
    return false;
}

int num_at(const Json& list, size_t i, int def) {
    return list.is_array() && i < list.size() && eng::is_number(list[i]) ? eng::as_int(list[i]) : def;
}

// A [first, last] band of two numbers; false otherwise.
bool band_of(const Json& bands, std::string_view slot, int& a, int& b) {
    // a and b are written after the whole pair has been checked, so on false they keep whatever
    // they held, and callers must not read them.
    const Json* v = eng::jget(bands, slot);
    if (!v || !v->is_array() || v->size() != 2 || !eng::is_number((*v)[0]) || !eng::is_number((*v)[1])) return false;
    a = eng::as_int((*v)[0]);
    b = eng::as_int((*v)[1]);
    return true;
}

Rgba px(const eng::Image& img, int x, int y) { return eng::to_rgba(img.get(x, y)); }
void put(eng::Image& img, int x, int y, Rgba c) {
    img.set(x, y, {eng::to_byte(c.r), eng::to_byte(c.g), eng::to_byte(c.b), eng::to_byte(c.a)});
}

double mean3(Rgba c) { return (double(c.r) + c.g + c.b) / 3.0; }

}  // namespace

// The tall table is asked first, so a hero listed in both tables counts as tall. The tall table is
// keyed by name, while the small one is a plain list.
std::string HeroSheet::kind(std::string_view name, const Json& heroes, const Json& tall) {
    if (name.empty()) return "";
    const Json& th = eng::jobj(tall, "heroes");
    if (th.contains(std::string(name))) return "tall";
    if (has_name(eng::jarr(heroes, "list"), name)) return "small";
    return "";
}

// Anything other than "tall", the empty kind included, gets the small grid.
eng::Vec2i HeroSheet::grid(std::string_view k) {
    return k == "tall" ? eng::Vec2i{TALL_COLS, TALL_ROWS} : eng::Vec2i{SMALL_COLS, SMALL_ROWS};
}

// A partial last row is dropped by the integer division: 1300 px gives 20 rows, and 640 px still
// gives 16.
int HeroSheet::sheet_rows(int height_px) { return std::max(TALL_ROWS, std::max(0, height_px) / TALL_FRAME); }

eng::Vec2 HeroSheet::offset(std::string_view k, const Json& tall) {
    if (k != "tall") return {0, 0};
    const int feet = eng::jint(tall, "feet", 48);
    // The feet line of the frame lands 8 below the origin, whatever its row: feet at 48 gives 8 -
    // 16 = -8. The 64-bit step keeps an extreme table value from overflowing.
    return {0, float(8 - (int64_t(feet) - 32))};
}

// A monster's own "feet" wins, then the table's shared one, then 48.
int HeroSheet::mon_feet(std::string_view id, const Json& monsters_tall) {
    const int top = eng::jint(monsters_tall, "feet", 48);
    return eng::jint(eng::jobj(eng::jobj(monsters_tall, "monsters"), id), "feet", top);
}

// Up wins over sideways and sideways over down, so a diagonal (1, -1) is up and (1, 1) is right. A
// zero facing falls through to down.
int HeroSheet::tall_row(eng::Vec2i f) {
    if (f.y < 0) return 1;
    if (f.x > 0) return 2;
    if (f.x < 0) return 3;
    return 0;
}

std::string HeroSheet::facing_name(eng::Vec2i f) {
    static const char* names[] = {"down", "up", "right", "left"};
    return names[tall_row(f)];
}

// Tall sheets hold four rows per state, one for each facing: walk from row 0, attack from 4, idle
// from 8, interact from 12. An unknown state gives the standing frame in column 0.
int HeroSheet::frame(std::string_view k, eng::Vec2i f, std::string_view state, int step, int loop) {
    if (k == "tall") {
        const int r = tall_row(f);
        // Column 0 is the standing frame, so the walk cycle starts at column 1. Facing right at
        // step 7 gives 2 * 8 + 1 + 1 = 18.
        if (state == "walk") return r * 8 + 1 + int(pos_mod(step, TALL_WALK));
        // An attack holds its last frame when the step runs past the end; the other states wrap
        // round.
        if (state == "attack") return (r + 4) * 8 + std::clamp(step, 0, TALL_ATTACK - 1);
        if (state == "idle") {
            // A sheet with fewer drawn frames passes its own loop length; 0 or less means the full
            // cycle.
            const int l = loop > 0 ? std::clamp(loop, 1, TALL_IDLE) : TALL_IDLE;
            return (r + IDLE_ROW) * 8 + int(pos_mod(step, l));
        }
        if (state == "interact") {
            const int l = loop > 0 ? std::clamp(loop, 1, TALL_INTERACT) : TALL_INTERACT;
            return (r + INTERACT_ROW) * 8 + int(pos_mod(step, l));
        }
        return r * 8;
    }
    // Small columns: up, then left, then right, else down.
    const int c = f.y < 0 ? 1 : f.x < 0 ? 2 : f.x > 0 ? 3 : 0;
    // On small sheets the facing picks the column and the step picks the row: step 5 facing left
    // gives 1 * 4 + 2 = 6. Interact reuses the walk frames, and attack is the single row 4.
    if (state == "walk" || state == "interact") return int(pos_mod(step, 4)) * 4 + c;
    if (state == "attack") return 16 + c;
    return c;
}

Json HeroSheet::anim_of(const Json& entry, std::string_view name) {
    const Json& a = eng::jobj(eng::jobj(entry, "anims"), name);
    // An animation without frames comes back as {}, the same as one that is not listed.
    if (eng::jint(a, "n", 0) <= 0) return Json::object();
    return Json{{"row", eng::jint(a, "row", 0)}, {"n", eng::jint(a, "n", 0)}};
}

// The row is counted from row0 with the facing added, and the step stops at the last of the n
// frames. With row0 16, facing right, step 2 and n 6 this gives (16 + 2) * 8 + 2 = 146.
int HeroSheet::extra_frame(int row0, eng::Vec2i f, int step, int n) {
    const int s = n <= 0 ? 0 : std::clamp(step, 0, n - 1);
    return int(std::clamp<int64_t>((int64_t(row0) + tall_row(f)) * 8 + s, INT32_MIN, INT32_MAX));
}

eng::Recti HeroSheet::preview_rect(std::string_view k) {
    return k == "tall" ? eng::Recti{16, 8, 32, 48} : eng::Recti{0, 0, 16, 16};
}

std::optional<eng::Vec2> HeroSheet::hand(const Json& entry, eng::Vec2i f, const Json& tall, int fr) {
    const Json& hands = eng::jarr(entry, "hands");
    const Json* p = nullptr;
    auto two = [](const Json& v) { return v.is_array() && v.size() >= 2 && eng::is_number(v[0]) && eng::is_number(v[1]); };
    // A point for the exact frame is preferred; without a usable one, or with fr at -1, the single
    // point for the facing serves.
    if (fr >= 0 && size_t(fr) < hands.size() && two(hands[size_t(fr)])) p = &hands[size_t(fr)];
    if (!p) {
        const Json* h = eng::jget(eng::jobj(entry, "hand"), facing_name(f));
        if (h && two(*h)) p = h;
    }
    if (!p) return std::nullopt;
    // Table points are shifted like the sprite itself, so the hand stays on the drawing when
    // "feet" changes.
    return eng::Vec2{float(eng::as_num((*p)[0])), float(eng::as_num((*p)[1]))} + offset("tall", tall);
}

float HeroSheet::head_top(std::string_view k, const Json& entry, const Json& tall) {
    if (k != "tall") return -8.f;
    // With the defaults, head row 24 and feet 48, the top is 24 - 32 - 8 = -16.
    const int first = num_at(eng::jarr(eng::jobj(entry, "bands"), "head"), 0, 24);
    return float(first - 32) + offset("tall", tall).y;
}

float HeroSheet::name_y(std::string_view k, const Json& entry, const Json& tall) {
    return head_top(k, entry, tall) - 9.f;
}

// Moves the standing bands to where head, body and legs sit in another frame. Records read [top,
// low, brow, chin], the last two optional. Example: head 20-29, body 30-40, legs 41-48, standing
// [20, 48], frame [22, 48, 28, 31] gives head 22-27, body 32-42, legs 43-48.
Json HeroSheet::frame_bands(const Json& bands, const Json& standing, const Json& fr) {
    int h0, h1, b0, b1, l0, l1;
    // With any piece missing the bands go back unchanged, so none of the values below is read
    // unset.
    if (!standing.is_array() || standing.size() < 2 || !fr.is_array() || fr.size() < 2 ||
        !band_of(bands, "head", h0, h1) || !band_of(bands, "body", b0, b1) || !band_of(bands, "legs", l0, l1))
        return bands;
    const int top = num_at(fr, 0, 0), low = num_at(fr, 1, 0);
    // Head and body follow the top of the figure, the legs follow its lowest row, so a crouch can
    // move one without the other.
    const int dy = top - num_at(standing, 0, 0), db = low - num_at(standing, 1, 0);
    const int brow = num_at(fr, 2, -1), chin = num_at(fr, 3, -1);
    Json out = bands;
    // The helmet ends just above the brow, provided that leaves it at least two rows; otherwise
    // the standing band is shifted whole.
    out["head"] = brow > top + 1 ? Json::array({top, brow - 1}) : Json::array({h0 + dy, h1 + dy});
    const int body0 = chin > 0 ? chin + 1 : b0 + dy;
    const int body1 = body0 + (b1 - b0);
    out["body"] = Json::array({body0, body1});
    // The body keeps its standing height, so it may reach into the legs; their first row is pushed
    // below it to keep the bands apart.
    out["legs"] = Json::array({std::max(l0 + db, body1 + 1), l1 + db});
    return out;
}

const Json* HeroSheet::armor_item(const Json& items, const Json& id) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return nullptr;
    const Json* item = eng::jget(items, id.get_ref<const std::string&>());
    if (!item || !item->is_object() || eng::jstr(*item, "kind") != "armor") return nullptr;
    return item;
}

Rgba HeroSheet::armor_tint(const Json& item, double shade) {
    Rgba t = eng::parse_html_color(eng::jstr(item, "armor_tint")).value_or(Rgba{});
    // The shade scales the colour channels and leaves alpha alone; a shade above 1 brightens until
    // a channel reaches 1.
    auto cap = [shade](float v) { return float(std::clamp(double(v) * shade, 0.0, 1.0)); };
    return {cap(t.r), cap(t.g), cap(t.b), t.a};
}

Json HeroSheet::tall_parts(const Json& armor, const Json& items, const Json& bands, const Json& shade) {
    Json out = Json::object();
    if (!armor.is_object()) return out;
    for (auto it = armor.begin(); it != armor.end(); ++it) {
        const Json* item = armor_item(items, it.value());
        int a, b;
        // The order of the test matters: a and b are set once band_of has succeeded. A slot
        // without armour or without a band gets no part.
        if (!item || !band_of(bands, it.key(), a, b)) continue;
        const Rgba t = armor_tint(*item, eng::jnum(shade, it.key(), 1.0));
        out[it.key()] = {{"rows", Json::array({a, b})}, {"tint", tint_json(t)}};
    }
    return out;
}

Json HeroSheet::tint_json(Rgba c) { return Json::array({c.r, c.g, c.b, c.a}); }

Rgba HeroSheet::tint_of(const Json& j) {
    // A missing channel reads as 1, so a value that is no array becomes opaque white.
    auto ch = [&j](size_t i) { return float(std::clamp(eng::as_num(j.is_array() && i < j.size() ? j[i] : Json(), 1.0), 0.0, 1.0)); };
    return {ch(0), ch(1), ch(2), ch(3)};
}

// Skin is told by warmth: red over green over blue, with minimum gaps. (0.9, 0.7, 0.5) passes; a
// grey fails because its channels are equal.
bool HeroSheet::is_skin(Rgba c) {
    const double r = c.r, g = c.g, b = c.b;
    return c.a > 0 && r > g && g > b && r - b >= 0.16 && g - b >= 0.06 && r >= 0.59;
}

// Replaces a pixel's colour with one of four tones of the tint, chosen by its brightness, and
// keeps its alpha. A mean of 0.5 gives t of about 0.55, so band 2, the plain tint.
Rgba HeroSheet::metal_pixel(Rgba c, Rgba tint) {
    if (c.a <= 0) return c;
    const double m = mean3(c);
    // Near-black pixels stay as they are, which keeps outlines: OUTLINE has a mean of about 0.087.
    if (m < 0.12) return c;
    const double t = std::clamp((m - 0.2) / 0.55, 0.0, 0.999);
    auto tone = [&](float v) {
        double out;
        switch (int(std::floor(4 * t))) {
            case 0: out = v * 0.45; break;
            case 1: out = v * 0.72; break;
            case 2: out = v; break;
            // The brightest tone goes 55 % of the way to white: 0.6 becomes 0.82.
            default: out = v + (1.0 - v) * 0.55; break;
        }
        return float(std::min(1.0, out));
    };
    return {tone(tint.r), tone(tint.g), tone(tint.b), c.a};
}

// fx and fy are the frame's top left pixel in the sheet; y0 and y1 are rows inside that frame.
void HeroSheet::helm_dome(eng::Image& img, int fx, int fy, int y0, int y1, Rgba tint) {
    const int F = TALL_FRAME;
    // y0 is clamped first because it is the lower bound for y1; a reversed band shrinks to one
    // row.
    y0 = std::clamp(y0, 0, F - 1);
    y1 = std::clamp(y1, y0, F - 1);
    auto opaque = [&](int x, int y) { return img.get(fx + x, fy + y).a > 0; };

    // 1-2. The band's opaque columns: extent and centre.
    int left = F, right = -1;
    double sum = 0;
    int64_t count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < F; ++x)
            if (opaque(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                sum += x;
                ++count;
            }
    if (count == 0) return;
    double cx = sum / double(count);
    // The farther side sets the half width, so before any narrowing the cut takes nothing off.
    double hw = std::max(cx - left, right - cx);

    // 3-4. A face showing below the band narrows the dome toward it (never under 80 %).
    int best = -1, best_lo = 0, best_hi = 0;
    for (int y = y1 + 1; y <= std::min(y1 + 6, F - 1); ++y) {
        int lo = -1, hi = -1;
        for (int x = 0; x < F; ++x)
            if (is_skin(px(img, fx + x, fy + y))) {
                if (lo < 0) lo = x;
                hi = x;
            }
        if (lo >= 0 && hi - lo > best) {
            best = hi - lo;
            best_lo = lo;
            best_hi = hi;
        }
    }
    if (best >= 0) {
        const double fw = (best_hi - best_lo) / 2.0 + 1.5;
        const double fc = (best_lo + best_hi) / 2.0;
        // Skin from 26 to 36 gives fw 6.5 and fc 31. With hw 10 and cx 33 the dome gets hw 8 and
        // cx 32, so columns 24 to 40 remain.
        hw = std::min(hw, std::max(fw, 0.8 * hw));
        cx = (cx + fc) / 2.0;
    }

    // 5. Row by row: cut what sticks out, outline the rim, fill the dome with shaded metal.
    const int rows = std::max(1, y1 - y0);
    const int cut_lo = int(std::floor(cx - hw)), cut_hi = int(std::ceil(cx + hw));
    for (int y = y0; y <= y1; ++y) {
        int lo = -1, hi = -1;
        for (int x = 0; x < F; ++x)
            if (opaque(x, y)) {
                if (lo < 0) lo = x;
                hi = x;
            }
        // Rows without pixels stay empty, so the dome never grows past the drawn silhouette,
        // though holes inside a row are filled.
        if (lo < 0) continue;
        lo = std::max(lo, cut_lo);
        hi = std::min(hi, cut_hi);
        for (int x = 0; x < F; ++x)
            if ((x < lo || x > hi) && opaque(x, y)) img.set(fx + x, fy + y, eng::TRANSPARENT8);
        // The row lay wholly outside the cut: it has been cleared and has nothing left to paint.
        if (hi < lo) continue;
        const double mid = (lo + hi) / 2.0;
        const double half = std::max(1.0, (hi - lo) / 2.0);
        const double t = double(y - y0) / rows;
        for (int x = lo; x <= hi; ++x) {
            if (x == lo || x == hi || y == y0) {
                put(img, fx + x, fy + y, OUTLINE);
                continue;
            }
            const double side = (x - mid) / half;
            // Light falls from the upper left: g drops down the dome and toward the right. Halfway
            // down, the middle gets 0.8 and the right edge nears 0.4.
            double g = 0.95 - 0.5 * t - 0.3 * std::max(0.0, side) + 0.1 * (1 - std::abs(side));
            // The last row gets a fixed dark value, which metal_pixel turns into its darkest tone,
            // a rim.
            if (y == y1) g = 0.3;
            const float gf = float(g);
            put(img, fx + x, fy + y, metal_pixel(Rgba{gf, gf, gf, 1.f}, tint));
        }
    }
}

// Recolours the pixels already drawn in the band and adds or removes none. A negative chin means
// no face span is looked for.
void HeroSheet::plate_rows(eng::Image& img, int fx, int fy, int y0, int y1, int chin, Rgba tint) {
    const int F = TALL_FRAME;
    y0 = std::clamp(y0, 0, F - 1);
    y1 = std::clamp(y1, y0, F - 1);
    for (int y = y0; y <= y1; ++y) {
        // The face and neck: the span of skin in the middle columns, down to the chin.
        int lo = -1, hi = -2;
        // The span starts as -1 to -2, which holds no column, so a row without skin protects
        // nothing. Where skin is found, everything between its ends is kept, eyes and other
        // non-skin pixels too.
        if (chin >= 0 && y <= chin)
            for (int x = 23; x <= 41; ++x)
                if (is_skin(px(img, fx + x, fy + y))) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
        for (int x = 0; x < F; ++x) {
            const Rgba c = px(img, fx + x, fy + y);
            if (c.a <= 0 || is_skin(c) || (x >= lo && x <= hi)) continue;
            put(img, fx + x, fy + y, metal_pixel(c, tint));
        }
    }
}
