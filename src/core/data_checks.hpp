#pragma once
// The content checks' shared pieces: what one step reads, and the small value tests that the
// messages and rules of every table share.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.hpp"
#include "core/rule_table.hpp"
#include "engine/util/json.hpp"
#include "engine/util/strings.hpp"

// One run of the checks: the load result's tables, the tables the rule libraries read from their
// own files, and the letter register that the node, zone and letter steps share.
class ContentCheckRun {
public:
    ContentCheckRun(const Data& data, const eng::Json& d);

    const Data& data;
    const eng::Json& d;  // member name -> table, before overrides

    // A member of the load result; an empty map when absent.
    const eng::Json& table(std::string_view name) const;
    // A data file that a rule library reads itself ("traits.json", "village.json", ...), read
    // from the data folder on first ask the way the library reads it: empty when missing.
    const eng::Json& owned(const std::string& file) const;
    // The character's nine skills ("magic" included).
    const std::vector<std::string>& skills() const { return _skills; }
    std::vector<std::string> map_ids() const;
    // What achievements may name: armor sets, skills, maps, types, bosses, monsters, variants, traits.
    eng::Json known_values() const;

    // Letter -> its latest owner, in order of first entry (nodes first).
    mutable std::vector<std::pair<std::string, std::string>> letters;
    void enter_letter(const std::string& letter, const std::string& owner) const;
    const std::string* letter_owner(const std::string& letter) const;

private:
    std::vector<std::string> _skills;
    mutable std::map<std::string, RuleTable> _owned;
};

namespace checks {

using List = std::vector<std::string>;

inline const char* arg(const std::string& s) { return s.c_str(); }
inline int arg(int v) { return v; }

// Appends one message; every placeholder is a text except %d.
template <class... A>
void say(List& out, const char* fmt, const A&... a) {
    out.push_back(eng::strf(fmt, arg(a)...));
}

// A value as a message shows it: a text as written, an absent value as null, anything else as
// compact JSON.
std::string shown(const eng::Json* v);
inline std::string shown(const eng::Json& v) { return shown(&v); }
// A constant list in list notation: ["head", "body", "legs"].
template <size_t N>
std::string listed(const std::array<std::string_view, N>& names) {
    std::string s = "[";
    for (size_t i = 0; i < N; ++i) s += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    return s + "]";
}

// A text that is a key of the table.
bool names_key(const eng::Json& table, const eng::Json* v);
inline bool names_key(const eng::Json& table, const eng::Json& v) { return names_key(table, &v); }
bool is_text(const eng::Json* v);
bool is_number(const eng::Json* v);
// The number cut toward zero, compared as a double so a huge value never wraps; `def` for an
// absent value and for one that is no number.
double whole(const eng::Json* v, double def = 0.0);
// A number as it is; `def` likewise.
double number(const eng::Json* v, double def = 0.0);
// [min, max]: two numbers, the first's whole part at least 1, the second's not below it.
bool min_max_ok(const eng::Json* v);
// Exactly one letter (code point).
bool one_letter(const std::string& text);
template <size_t N>
bool one_of(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::string_view n : names)
        if (n == text) return true;
    return false;
}
template <size_t N>
bool one_of(const std::array<std::string_view, N>& names, const eng::Json* v) {
    return v && v->is_string() && one_of(names, std::string_view(v->get_ref<const std::string&>()));
}
// A resource below the game root ("assets/audio/x.wav") that is a file.
bool resource_exists(const Data& data, const std::string& rel);
// A record that is no map gets one message and no further rules.
bool record_ok(List& out, std::string_view file, const std::string& id, const eng::Json& rec);

// The steps built on the tables (their messages in rule order).
List types(const ContentCheckRun& r);
List moves(const ContentCheckRun& r);
List monsters(const ContentCheckRun& r);
List items(const ContentCheckRun& r);
List item_values(const ContentCheckRun& r);
List nodes(const ContentCheckRun& r);
List encounters(const ContentCheckRun& r);
List letters(const ContentCheckRun& r);
List legend(const ContentCheckRun& r);
List start(const ContentCheckRun& r);
List npcs(const ContentCheckRun& r);
List quests(const ContentCheckRun& r);
// Tiles, sheets and looks.
List character(const ContentCheckRun& r);
List entry_tiles(const ContentCheckRun& r);
List crops(const ContentCheckRun& r);
List tilesets(const ContentCheckRun& r);
// One letter's tiles, inside the legend step.
void legend_tiles(const ContentCheckRun& r, const std::string& letter, const eng::Json& entry, List& out);
// One character's tiles, inside the npcs step.
void npc_tiles(const std::string& id, const eng::Json& npc, List& out);

}  // namespace checks
