#pragma once
// What the nest screen shows and does, without widgets: party and box rows with the two picked
// parents, the cost and breed counts of the selection, the carried eggs, and breeding the pair.
// Picks are positions in the party and the box, read afresh for every check.
#include <string>
#include <vector>

#include "core/breeding.hpp"
#include "core/monster_record.hpp"
#include "ui/monster_rows.hpp"

class GameState;
class SoundSink;

class NestView {
public:
    static constexpr const char* TITLE = "NEST   (pick two monsters of the same type)";
    static constexpr const char* BRED = "An egg! Carry it and keep walking and working.";

    NestView(GameState& gs, SoundSink* sound) : _gs(gs), _sound(sound) {}

    // Clears the picks and the result, rebuilds and selects the first row that can be picked.
    void open();
    // Rows, eggs line, info and the state of "Breed"; the selected position stays where it can.
    void refresh();
    void select(int row);
    // Unpicks a picked row, else fills A, then B, then replaces B.
    void pick(int row);
    void pick_selected() { pick(_selected); }
    BreedCheck breed();
    MonsterPtr monster_at(const RowRef& ref) const { return MonsterRows::at(_gs, ref); }

    const std::vector<MonsterRow>& rows() const { return _rows; }
    int selected() const { return _selected; }
    const RowRef& pick_a() const { return _a; }
    const RowRef& pick_b() const { return _b; }
    const std::string& info() const { return _info; }
    const std::string& eggs_line() const { return _eggs; }
    const std::string& result() const { return _result; }
    bool breed_enabled() const { return _can_breed; }

private:
    void _follow_selection();

    GameState& _gs;
    SoundSink* _sound;
    std::vector<MonsterRow> _rows;
    int _selected = -1;
    RowRef _a, _b;
    std::string _info, _eggs, _result;
    bool _can_breed = false;
};
