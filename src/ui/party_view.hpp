#pragma once
// What the party screen shows and does, without widgets: the rows of party and box, the marked
// party slot, the selected monster's note and the lens button. Swapping a slot with a box
// monster is the only way monsters move between the two.
#include <string>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"
#include "ui/monster_rows.hpp"

class GameState;
class SoundSink;

class PartyView {
public:
    static constexpr const char* TITLE = "PARTY   (Pick a slot, then Pick a box monster to swap)";
    static constexpr const char* NO_MONSTERS = "  No monsters yet. Talk to the elder in the village.";

    PartyView(GameState& gs, SoundSink* sound) : _gs(gs), _sound(sound) {}

    // --- pure pieces ---
    // Name padded to 10 letters, level, hit points, type, the next evolution, the genes.
    static std::string row_text(const MonsterRecord& m, const eng::Json& monsters, const eng::Json& traits);
    // One "name: desc" line per revealed gene, else how to reveal them.
    static std::string note_text(const MonsterRecord& m, const eng::Json& traits, const eng::Json& items);

    // Clears the mark, rebuilds and selects the first row that can be picked.
    void open();
    // Title, rows and note again; the selected position stays where it can.
    void refresh();
    void select(int row);
    // A party row marks or unmarks its slot; a box row swaps with the marked slot.
    void pick(int row);
    void pick_selected() { pick(_selected); }
    // "" when the lens was used, else the refusal (said and buzzed).
    std::string use_lens_selected();

    const std::string& title() const { return _title; }
    const std::vector<MonsterRow>& rows() const { return _rows; }
    int selected() const { return _selected; }
    int marked() const { return _marked; }
    const std::string& note() const { return _note; }
    const std::string& lens_label() const { return _lens_label; }
    bool lens_enabled() const { return _lens_enabled; }
    MonsterPtr selected_monster() const;

private:
    void _follow_selection();

    GameState& _gs;
    SoundSink* _sound;
    std::string _title = TITLE;
    std::vector<MonsterRow> _rows;
    int _selected = -1;
    int _marked = -1;
    std::string _note;
    std::string _lens_label;
    bool _lens_enabled = false;
};
