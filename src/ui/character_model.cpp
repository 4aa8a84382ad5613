/*
 * Turns look, armour, hero and title data into the texts and picture list the character screen
 * shows, and works out what a button press changes. The look is a JSON object with an option index
 * per layer id, -1 for none, plus a "colors" object keyed by the same ids. The functions that
 * change it work on a copy from copy_of() and return that, so the caller has to store the result;
 * NoneMemory alone keeps something between calls.
 */
#include "ui/character_model.hpp"

#include <algorithm>

#include "core/char_look.hpp"
#include "core/hero_sheet.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace CharModel {

namespace {

constexpr const char* DASH = "\xE2\x80\x94";  // an empty slot

// A missing or non-numeric entry reads as 0, the first option; a negative one means none.
int index_of(const Json& look, std::string_view layer) {
    const Json* v = eng::jget(look, layer);
    return v && eng::is_number(*v) ? eng::as_int(*v) : 0;
}

Json copy_of(const Json& look) { return look.is_object() ? look : Json::object(); }

}  // namespace

std::string layer_label(const Json& look, const Json& layer) {
    const std::string id = eng::jstr(layer, "id");
    const int i = index_of(look, id);
    const int n = int(eng::jarr(layer, "options").size());
    const std::string name = eng::jstr(layer, "name", id);
    // Indexes count from 0 and the text from 1: index 1 of 3 options reads "2/3".
    return i < 0 ? name + " none" : eng::strf("%s %d/%d", name.c_str(), i + 1, n);
}

Json stepped(const Json& look, const Json& cfg, std::string_view layer, int delta) {
    Json out = copy_of(look);
    CharLook::step(out, cfg, layer, delta);
    return out;
}

Json NoneMemory::toggled(const Json& look, std::string_view layer, bool on) {
    Json out = copy_of(look);
    const std::string id(layer);
    if (on) {
        // Switching on a layer that already stands at -1 stores 0, so -1 is never remembered and
        // switching off brings an option back.
        kept[id] = std::max(0, index_of(look, id));
        out[id] = -1;
    } else {
        auto it = kept.find(id);
        out[id] = it == kept.end() ? 0 : it->second;
    }
    return out;
}

std::vector<std::string> swatches(const Json& layer) {
    std::vector<std::string> out;
    for (const Json& c : eng::jarr(layer, "colors"))
        if (c.is_string() && eng::is_html_color(c.get_ref<const std::string&>())) out.push_back(c.get<std::string>());
    return out;
}

bool swatch_selected(const Json& look, std::string_view layer, std::string_view color) {
    const Json* held = eng::jget(eng::jobj(look, "colors"), layer);
    if (!held || !held->is_string()) return false;
    const auto a = eng::parse_html_color8(held->get_ref<const std::string&>());
    const auto b = eng::parse_html_color8(color);
    return a && b && *a == *b;
}

Json colored(const Json& look, std::string_view layer, std::string_view color) {
    Json out = copy_of(look);
    // The line after this indexes "colors" by name, so anything but an object there is replaced
    // first.
    if (!out.contains("colors") || !out["colors"].is_object()) out["colors"] = Json::object();
    out["colors"][std::string(layer)] = std::string(color);
    return out;
}

std::string stepped_hero(std::string_view hero, const Json& heroes, int delta) {
    std::vector<std::string> all{""};
    for (const Json& h : eng::jarr(heroes, "list"))
        if (h.is_string()) all.push_back(h.get<std::string>());
    const auto it = std::find(all.begin(), all.end(), hero);
    // An unknown hero counts as -1. With the entries "", A, B a step of 1 from there gives 0, the
    // "" entry, while a step of -1 from "" wraps to 2, B. `all` holds at least "", so the modulus
    // is never 0.
    const int64_t at = it == all.end() ? -1 : int64_t(it - all.begin());
    return all[size_t(pos_mod(at + delta, int64_t(all.size())))];
}

std::string hero_label(std::string_view hero) { return hero.empty() ? std::string(NO_HERO) : std::string(hero); }

std::string next_title(std::string_view title, const std::vector<std::string>& titles) {
    if (titles.empty()) return "";
    const auto it = std::find(titles.begin(), titles.end(), title);
    if (it == titles.end()) return titles.front();  // from "" (or a title no longer earned)
    const auto next = it + 1;
    return next == titles.end() ? std::string() : *next;
}

std::string title_text(std::string_view title) {
    return "Title: " + (title.empty() ? std::string("none") : std::string(title));
}

std::string outfit_text(bool single_sprite) { return single_sprite ? "Outfit: one sprite" : "Outfit: layers"; }

std::string armor_line(const Json& armor, const Json& items, int percent) {
    std::vector<std::string> sets;
    for (const char* slot : {"head", "body", "legs"}) {
        const Json* id = eng::jget(armor, slot);
        const Json* item = id && id->is_string() && !id->get_ref<const std::string&>().empty()
                               ? eng::jget(items, id->get_ref<const std::string&>())
                               : nullptr;
        // One entry is pushed per slot whatever the data holds, since the code below reads sets[0]
        // to sets[2].
        if (!item || !item->is_object()) sets.emplace_back(DASH);
        else sets.push_back(eng::jstr(*item, "set", "?"));
    }
    std::string inner;
    // Three empty slots are equal too, so the dash is ruled out before a full set is claimed.
    if (sets[0] != DASH && sets[0] == sets[1] && sets[1] == sets[2]) inner = "full " + sets[0] + " set";
    else inner = sets[0] + ", " + sets[1] + ", " + sets[2];
    return eng::strf("Armor: %d%% (%s)", percent, inner.c_str());
}

std::string preview_bg(const Json& tilesets) {
    // "active" holds the key of a pack in this same table.
    const std::string bg = eng::jstr(eng::jobj(tilesets, eng::jstr(tilesets, "active")), "bg");
    return bg.empty() ? PREVIEW_BG : bg;
}

Preview preview(const Json& look, const Json& cfg, const Json& armor, bool single_sprite, bool hero_shown) {
    Preview out;
    // The hero's picture wins over one-sprite mode, which wins over the layers. The early returns
    // leave the rest unset, so a plan holds at most one of the three kinds.
    if (hero_shown) {
        out.hero = true;
        return out;
    }
    if (single_sprite) {
        out.sprite = true;
        return out;
    }
    for (const Json& layer : CharLook::layers(cfg)) {
        const std::string id = eng::jstr(layer, "id");
        // Armour is looked up before the none check, so a worn piece shows even on a layer set to
        // none.
        if (const Json* worn = eng::jget(armor, id)) {
            out.layers.push_back({id, eng::jarr(*worn, "ref"), HeroSheet::tint_of(eng::jarr(*worn, "tint"))});
            continue;
        }
        if (index_of(look, id) < 0) continue;
        Json ref = CharLook::ref_for(look, cfg, id);
        if (ref.empty()) continue;
        out.layers.push_back({id, std::move(ref), CharLook::tint_for(look, id)});
    }
    return out;
}

}  // namespace CharModel
