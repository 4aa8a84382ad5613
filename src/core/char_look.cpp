/*
 * Builds, repairs and reads the look record: an object of layer id to option index, plus a
 * "colors" object. Default and random looks are put together raw and then passed through sanitize,
 * so one place decides which indexes and colours are valid. ref_for and tint_for read a look one
 * layer at a time, while armor_overrides and hero_parts turn worn armour into drawing data. Names
 * take a separate path through cut_name.
 */
#include "core/char_look.hpp"

#include <algorithm>

#include "core/hero_sheet.hpp"
#include "engine/util/utf8.hpp"

using eng::Json;
using eng::Rgba;

namespace {

constexpr const char* NAME_FALLBACK = "Pickwen";

// def points into the Json given to info, so it holds only as long as that object lives.
struct LayerInfo {
    std::string id;
    int n = 0;   // options
    int lo = 0;  // -1 when the layer allows none
    const Json* def = nullptr;
};

LayerInfo info(const Json& layer) {
    LayerInfo l;
    l.id = eng::jstr(layer, "id");
    l.n = int(eng::jarr(layer, "options").size());
    l.lo = eng::jbool(layer, "none") ? -1 : 0;
    l.def = &layer;
    return l;
}

// Not checked against the layer's options; sanitize clamps it.
int default_index(const Json& cfg, const std::string& id) { return eng::jint(eng::jobj(cfg, "default"), id, 0); }

// Characters of code 32 or less off both ends (all single bytes, so UTF-8 stays whole).
std::string trim_blank(std::string_view s) {
    // The casts matter: where char is signed, the bytes of a multi-byte letter are negative and
    // would count as blanks. Text of blanks alone ends with b == e and gives "".
    size_t b = 0, e = s.size();
    while (b < e && uint8_t(s[b]) <= 32) ++b;
    while (e > b && uint8_t(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

// Trimmed first so leading blanks don't use up the letters, and again because the cut can leave a
// blank at the end: "Abcdefghijk lm" is cut after the space and ends as 11 letters.
std::string cut_name(std::string_view s) { return trim_blank(eng::utf8::truncate(trim_blank(s), CharLook::NAME_MAX)); }

bool valid_color_text(const Json& v) { return v.is_string() && eng::is_html_color(v.get_ref<const std::string&>()); }

}  // namespace

Json CharLook::layers(const Json& cfg) {
    Json out = Json::array();
    for (const Json& l : eng::jarr(cfg, "layers"))
        if (l.is_object()) out.push_back(l);
    return out;
}

// Gives a copy of the first match, or an empty object, which callers test with empty().
Json CharLook::layer_def(const Json& cfg, std::string_view id) {
    for (const Json& l : eng::jarr(cfg, "layers"))
        if (l.is_object() && eng::jstr(l, "id") == id) return l;
    return Json::object();
}

Json CharLook::default_look(const Json& cfg) {
    if (!cfg.is_object() || cfg.empty()) return Json::object();
    Json raw = Json::object();
    for (const Json& l : eng::jarr(cfg, "layers")) {
        const std::string id = eng::jstr(l, "id");
        if (!id.empty()) raw[id] = default_index(cfg, id);
    }
    // Copied unchecked; sanitize drops texts that are not valid colours and ids that are not
    // layers.
    raw["colors"] = eng::jobj(eng::jobj(cfg, "default"), "colors");
    return sanitize(raw, cfg);
}

std::string CharLook::default_name(const Json& cfg) {
    const std::string name = cut_name(eng::jstr(cfg, "name_default", NAME_FALLBACK));
    // A configured name of blanks alone is also empty by now and gets the fallback.
    return name.empty() ? std::string(NAME_FALLBACK) : name;
}

// Builds a new object from the configured layers, so keys of raw that match no layer disappear and
// missing ones get their default.
Json CharLook::sanitize(const Json& raw, const Json& cfg) {
    if (!cfg.is_object() || cfg.empty()) return Json::object();
    const Json& src = raw.is_object() ? raw : eng::empty_object();
    const Json& colors = eng::jobj(src, "colors");
    Json out = Json::object();
    Json out_colors = Json::object();
    for (const Json& layer : eng::jarr(cfg, "layers")) {
        if (!layer.is_object()) continue;
        const LayerInfo l = info(layer);
        // The id "colors" is taken by the colour table, which would overwrite that layer's index.
        if (l.id.empty() || l.id == "colors") continue;
        const int def = default_index(cfg, l.id);
        const Json* v = eng::jget(src, l.id);
        int idx = v && eng::is_number(*v) ? eng::as_int(*v) : def;
        // With 5 options, 7 falls back to the default, and so does -1 unless the layer allows
        // none. The default may itself be out of range, hence the clamp afterwards: a default of 9
        // becomes 4.
        if (idx >= l.n || idx < -1 || (idx == -1 && l.lo == 0)) idx = def;
        // A layer without options has nothing to show: -1, whatever it allows.
        out[l.id] = l.n == 0 ? -1 : std::clamp(idx, l.lo, l.n - 1);
        const Json* c = eng::jget(colors, l.id);
        if (c && valid_color_text(*c)) out_colors[l.id] = *c;
    }
    out["colors"] = std::move(out_colors);
    return out;
}

// An empty array means nothing to draw: an unknown layer, a missing or non-numeric index, -1 for
// none, or an index past the options.
Json CharLook::ref_for(const Json& look, const Json& cfg, std::string_view id) {
    const Json def = layer_def(cfg, id);
    const Json* v = eng::jget(look, id);
    if (def.empty() || !v || !eng::is_number(*v)) return Json::array();
    const int idx = eng::as_int(*v);
    const Json& opts = eng::jarr(def, "options");
    if (idx < 0 || size_t(idx) >= opts.size()) return Json::array();
    return opts[size_t(idx)];
}

Rgba CharLook::tint_for(const Json& look, std::string_view id) {
    const Json* c = eng::jget(eng::jobj(look, "colors"), id);
    if (!c || !c->is_string()) return Rgba{};
    return eng::parse_html_color(c->get_ref<const std::string&>()).value_or(Rgba{});
}

// Wraps at both ends. With 3 options and none allowed, lo is -1 and span 4: one step up from 2
// gives pos_mod(4, 4) = 0, so -1, and one step down from -1 gives pos_mod(-1, 4) = 3, so 2.
void CharLook::step(Json& look, const Json& cfg, std::string_view id, int delta) {
    const Json def = layer_def(cfg, id);
    if (def.empty() || !look.is_object()) return;
    const LayerInfo l = info(def);
    // A layer with no options that allows none has span 1 and stays at -1.
    const int64_t span = int64_t(l.n - 1) - l.lo + 1;
    if (span <= 0) return;  // no options: nothing to step through
    const Json* v = eng::jget(look, id);
    const int64_t cur = v && eng::is_number(*v) ? eng::as_int(*v) : 0;
    look[std::string(id)] = int(l.lo + pos_mod(cur - l.lo + delta, span));
}

// Draws layer by layer in config order, option before colour, so reordering the layers changes the
// look a given seed produces.
Json CharLook::randomize_look(const Json& cfg, eng::Rng& rng) {
    if (!cfg.is_object() || cfg.empty()) return Json::object();
    Json raw = Json::object();
    Json colors = Json::object();
    for (const Json& layer : eng::jarr(cfg, "layers")) {
        if (!layer.is_object()) continue;
        const LayerInfo l = info(layer);
        if (l.id.empty()) continue;
        if (l.n > 0) {
            int idx = int(rng.range(l.lo, l.n - 1));
            // These three may not come out as none; a second draw picks among the real options.
            if (idx == -1 && (l.id == "shirt" || l.id == "hair" || l.id == "pants")) idx = int(rng.range(0, l.n - 1));
            raw[l.id] = idx;
        }
        const Json& offered = eng::jarr(layer, "colors");
        if (!offered.empty()) colors[l.id] = offered[size_t(rng.index(int64_t(offered.size())))];
    }
    raw["colors"] = std::move(colors);
    return sanitize(raw, cfg);
}

std::string CharLook::clean_name(std::string_view text, const Json& cfg) {
    std::string name = cut_name(text);
    return name.empty() ? default_name(cfg) : name;
}

Json CharLook::armor_overrides(const Json& armor, const Json& items, const Json& cfg) {
    Json out = Json::object();
    if (!armor.is_object()) return out;
    const Json& tiles = eng::jobj(cfg, "armor_tiles");
    const Json& layers_of = eng::jobj(cfg, "armor_layers");
    const Json& shade = eng::jobj(cfg, "armor_shade");
    for (auto it = armor.begin(); it != armor.end(); ++it) {
        const Json* item = HeroSheet::armor_item(items, it.value());
        const Json* cell = eng::jget(tiles, it.key());
        const std::string layer = eng::jstr(layers_of, it.key());
        // A slot is skipped unless it has a known item, a two-number style cell and a target
        // layer.
        if (!item || !cell || !cell->is_array() || cell->size() != 2 || layer.empty()) continue;
        const Rgba t = HeroSheet::armor_tint(*item, eng::jnum(shade, it.key(), 1.0));
        out[layer] = {{"ref", *cell}, {"tint", HeroSheet::tint_json(t)}};
    }
    return out;
}

Json CharLook::hero_parts(const Json& armor, const Json& items, const Json& cfg) {
    Json out = Json::object();
    if (!armor.is_object()) return out;
    const Json& ha = eng::jobj(cfg, "hero_armor");
    const Json& parts = eng::jobj(ha, "parts");
    for (auto it = armor.begin(); it != armor.end(); ++it) {
        const Json* item = HeroSheet::armor_item(items, it.value());
        const Json* rows = eng::jget(parts, it.key());
        if (!item || !rows || !rows->is_array() || rows->size() != 2) continue;
        std::string sheet = eng::jstr(*item, "armor_sheet");
        // The item's own sheet wins over the shared one.
        if (sheet.empty()) sheet = eng::jstr(ha, "sheet");
        out[it.key()] = {{"sheet", sheet},
                         {"rows", Json::array({eng::as_int((*rows)[0]), eng::as_int((*rows)[1])})},
                         {"tint", HeroSheet::tint_json(HeroSheet::armor_tint(*item))}};
    }
    return out;
}

// Recolours greyish pixels and leaves clear, dark and coloured ones alone. For a tint channel of
// 0.5, grey 0.3 has k = 0 and m = 0.72, giving 0.36; grey 0.8 has k = 0.24 and m = 1, giving 0.62.
// Bright metal thus moves toward white and dark metal toward black.
Rgba CharLook::metal_pixel(Rgba c, Rgba tint) {
    if (c.a <= 0) return c;
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const double v = (double(c.r) + c.g + c.b) / 3.0;
    // Dark outlines first, so the colour test never divides by a zero brightest channel.
    if (v < 0.1 || (hi - lo) / hi > 0.25) return c;
    const double k = std::clamp((v - 0.6) * 1.2, 0.0, 1.0);
    const double m = std::min(1.0, 0.45 + 0.9 * v);
    auto ch = [&](float t) { return float(std::clamp((t + (1.0 - t) * k) * m, 0.0, 1.0)); };
    return {ch(tint.r), ch(tint.g), ch(tint.b), c.a};
}
