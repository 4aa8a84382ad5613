/*
 * Keeps two picked positions, A and B, and derives the rows, texts and breeding check from them
 * and the game state. Every change of the picks ends in refresh(), which rebuilds the rows before
 * it settles the selection and the info text. A plain selection rewrites the info alone.
 */
#include "ui/nest_view.hpp"

#include "core/game_state.hpp"
#include "core/sound_sink.hpp"
#include "core/traits.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

void NestView::open() {
    _a = {};
    _b = {};
    _result.clear();
    _selected = -1;
    // The picks are cleared first because the rows carry their tags, and the rows must exist
    // before first_enabled() can search them.
    refresh();
    select(MonsterRows::first_enabled(_rows));
}

void NestView::refresh() {
    _rows = MonsterRows::build(_gs, "", [this](const MonsterRecord& m, const RowRef& ref) {
        // The blank tag is as long as "[A] ", so names start at the same column of the text.
        const char* tag = ref == _a ? "[A] " : ref == _b ? "[B] " : "    ";
        return tag + eng::strf("%s  Lv %d  %s", m.name.c_str(), m.level, m.type.c_str());
    });

    std::string eggs;
    for (const Json& egg : _gs.eggs.is_array() ? _gs.eggs : eng::empty_array())
        eggs += (eggs.empty() ? "" : ", ") + Breeding::egg_text(egg);
    _eggs = "Eggs in your bag: " + (eggs.empty() ? std::string("none") : eggs);

    const BreedCheck check = Breeding::can_breed(_gs.breed_tables(), monster_at(_a), monster_at(_b), _gs.inventory, _gs.eggs);
    _can_breed = check.ok;
    // The reason shows only once both parents are picked, and never replaces a message already
    // there, such as the one breed() has just set.
    if (!check.ok && !_a.empty() && !_b.empty() && _result.empty()) _result = check.why;

    _selected = MonsterRows::keep(_selected, _rows);
    _follow_selection();
}

void NestView::select(int row) {
    _selected = MonsterRows::enabled(_rows, row) ? row : -1;
    _follow_selection();
}

void NestView::_follow_selection() {
    const BreedTables t = _gs.breed_tables();
    std::string cost = Breeding::cost_text(t);
    if (cost.empty()) cost = "free";  // free breeding would read "Cost per egg: ."
    _info = eng::strf(
        "Cost per egg: %s.  Each monster can breed %d times, more with some traits.  The egg hatches as you walk "
        "and gather.",
        cost.c_str(), eng::jint(t.breeding, "max_breeds", 3));
    const MonsterPtr m = MonsterRows::enabled(_rows, _selected) ? monster_at(_rows[size_t(_selected)].ref) : nullptr;
    if (!m) return;
    const int max = Breeding::max_breeds_for(t, *m);
    // With a base of 3 and a limit of 5 the line reads " (a trait adds 2)"; a limit at or below
    // the base adds nothing. The subtraction is done in 64 bits so that it cannot overflow.
    const int64_t extra = int64_t(max) - eng::jint(t.breeding, "max_breeds", 3);  // the traits' whole share
    const std::string adds = extra > 0 ? eng::strf(" (a trait adds %lld)", static_cast<long long>(extra)) : "";
    const std::string traits = Traits::revealed(*m) ? Traits::text(t.traits, *m)
                                                    : eng::strf("hidden until Lv %d", Traits::reveal_level(t.traits));
    _info += eng::strf("\n%s: breeds %d/%d%s. Traits: %s", m->name.c_str(), m->breeds, max, adds.c_str(), traits.c_str());
}

void NestView::pick(int row) {
    const bool can = MonsterRows::enabled(_rows, row);
    if (can) {
        const RowRef ref = _rows[size_t(row)].ref;
        _result.clear();
        // Unpicking A leaves B in place, so the next new pick fills A again. With both set, a
        // third row replaces B and A stays.
        if (ref == _a) _a = {};
        else if (ref == _b) _b = {};
        else if (_a.empty()) _a = ref;
        else _b = ref;  // fills an empty B, else replaces it
        _selected = row;
    }
    refresh();
}

BreedCheck NestView::breed() {
    // An empty pick resolves to null and is passed on as such. On failure the picks stay, so the
    // player can change one and try again.
    const BreedCheck done = _gs.breed(monster_at(_a), monster_at(_b));
    if (done.ok) {
        _result = BRED;
        _a = {};
        _b = {};
    } else {
        _result = done.why;
        if (_sound) _sound->play("error");
    }
    refresh();
    return done;
}
