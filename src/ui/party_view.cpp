/*
 * Turns the party and box into text rows and keeps two positions: the selected row and the marked
 * party slot. Actions change the game state first and then call refresh, which drops a stale mark,
 * rebuilds the rows and ends in _follow_selection. That last step derives the note and lens state
 * from the selection, so it has to run after each change of rows or selection.
 */
#include "ui/party_view.hpp"

#include <utility>

#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/item_info.hpp"
#include "core/sound_sink.hpp"
#include "core/traits.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

std::string PartyView::row_text(const MonsterRecord& m, const Json& monsters, const Json& traits) {
    // Current hit points are right-aligned and the maximum left-aligned, so the slash stays in one
    // column: 7 of 25 gives "  7/25 ". Numbers of four digits push the rest of the row to the
    // right.
    std::string out = eng::strf("%s Lv %2d   %3d/%-3d  %s", MonsterRows::pad_right(m.name, 10).c_str(), m.level,
                                m.hp, m.max_hp, m.type.c_str());
    // The next form is shown at any level, so the player knows what to train for.
    const Json& ev = eng::jobj(eng::jobj(monsters, m.id), "evolve");
    const std::string into = eng::jstr(ev, "into");
    // An evolution whose id has no entry in monsters adds nothing to the row. An entry without a
    // name shows its id, and a missing level shows as 999.
    const Json* next = into.empty() ? nullptr : eng::jget(monsters, into);
    if (next && next->is_object())
        out += eng::strf("   > %s at %d", eng::jstr(*next, "name", into).c_str(), eng::jint(ev, "level", 999));
    return out + "   [" + Traits::text(traits, m) + "]";
}

std::string PartyView::note_text(const MonsterRecord& m, const Json& traits, const Json& items) {
    if (!Traits::revealed(m)) {
        const std::string lens = eng::jstr(traits, "lens_item");
        const Json* item = lens.empty() ? nullptr : eng::jget(items, lens);
        // The name falls back in two steps: to the item's id when its entry has no name, and to
        // plain "lens" when there is no such entry.
        const std::string name = item && item->is_object() ? eng::jstr(*item, "name", lens) : "lens";
        return eng::strf("Traits are hidden until it earns xp at level %d, or you use %s.", Traits::reveal_level(traits),
                         ItemInfo::a(name).c_str());
    }
    std::string out;
    for (const std::string& id : Traits::genes_of(m)) {
        // The separator goes before each gene but the first, so the note has no trailing blank
        // line, and no genes give an empty note.
        if (!out.empty()) out += "\r\n";
        out += Traits::trait_name(traits, id) + ": " + eng::jstr(eng::jobj(Traits::table(traits), id), "desc");
    }
    return out;
}

MonsterPtr PartyView::selected_monster() const {
    // The row is checked before it is used as an index, because _selected is -1 when nothing is
    // selected.
    return MonsterRows::enabled(_rows, _selected) ? MonsterRows::at(_gs, _rows[size_t(_selected)].ref) : nullptr;
}

void PartyView::open() {
    // The mark goes first so that refresh builds the title and rows without it. The first row can
    // be selected only once the rows exist.
    _marked = -1;
    _selected = -1;
    refresh();
    select(MonsterRows::first_enabled(_rows));
}

void PartyView::refresh() {
    // The mark is a slot number, not a monster, so it can outlive its slot: mark 3 in a party of 3
    // becomes -1. The title below dereferences that slot and depends on this check.
    if (_marked >= int(_gs.party.size()) || (_marked >= 0 && !_gs.party[size_t(_marked)])) _marked = -1;
    _title = _marked < 0 ? TITLE
                         : eng::strf("Swap %s with which box monster?", _gs.party[size_t(_marked)]->name.c_str());
    const Json& monsters = _gs.data().monsters;
    const Json& traits = _gs.breed_tables().traits;
    _rows = MonsterRows::build(_gs, NO_MONSTERS, [&](const MonsterRecord& m, const RowRef& ref) {
        const bool mark = ref.where == "party" && ref.i == _marked;
        return (mark ? "> " : "  ") + row_text(m, monsters, traits);
    });
    _selected = MonsterRows::keep(_selected, _rows);
    _follow_selection();
}

void PartyView::select(int row) {
    _selected = MonsterRows::enabled(_rows, row) ? row : -1;
    _follow_selection();
}

void PartyView::_follow_selection() {
    const BreedTables t = _gs.breed_tables();
    const std::string lens = eng::jstr(t.traits, "lens_item");
    const int64_t lenses = lens.empty() ? 0 : eng::jint64(_gs.inventory, lens, 0);
    _lens_label = eng::strf("Use lens (%lld)", static_cast<long long>(lenses));
    const MonsterPtr m = selected_monster();
    _note = m ? note_text(*m, t.traits, _gs.data().items) : "";
    // The button needs a selected monster, traits still hidden and at least one lens in the
    // inventory.
    _lens_enabled = m && !Traits::revealed(*m) && lenses > 0;
}

void PartyView::pick(int row) {
    const bool can = MonsterRows::enabled(_rows, row);
    if (can) {
        const RowRef ref = _rows[size_t(row)].ref;
        if (ref.where == "party") {
            // Picking slot 2 twice marks and then unmarks it; picking slot 0 after slot 2 moves
            // the mark.
            _marked = _marked == ref.i ? -1 : ref.i;
        } else if (ref.where == "box" && _marked >= 0 && _marked < int(_gs.party.size()) &&
                   ref.i < int(_gs.box.size())) {  // the rows may be older than the box
            // The records change places; every holder of either keeps the same monster.
            std::swap(_gs.party[size_t(_marked)], _gs.box[size_t(ref.i)]);
            _marked = -1;
            // Emitted after the swap and the cleared mark, so listeners find both lists in their
            // final order.
            _gs.party_changed.emit();
        }
    }
    if (can) _selected = row;  // a disabled row changes nothing, the selection neither
    // Runs for a refused row too, which brings rows that are older than the party or box up to
    // date.
    refresh();
}

std::string PartyView::use_lens_selected() {
    // The monster may be null here and is handed on as it is; the returned text alone decides
    // between use and refusal.
    const std::string why = _gs.use_lens(selected_monster());
    if (!why.empty()) {
        _gs.say(why);
        if (_sound) _sound->play("error");
    }
    // Needed after a success as well, since the lens count, the row's traits and the note all
    // depend on it.
    refresh();
    return why;
}
