#pragma once
// What the party and nest screens share: a list of the party, a box header and the box, each row
// naming the position it shows, and the rules for keeping a selection across rebuilds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/monster_record.hpp"

class GameState;
namespace eng {
class Control;
class ItemList;
class VBox;
}  // namespace eng

// One list entry: "party" or "box" with an index, or "hdr" (a disabled line) with -1.
struct RowRef {
    std::string where;
    int i = -1;
    bool empty() const { return where.empty(); }
    bool operator==(const RowRef&) const = default;
};

struct MonsterRow {
    std::string text;
    RowRef ref;
    bool disabled = false;
};

namespace MonsterRows {

inline constexpr float DIM_ALPHA = 0.8f;

std::string box_header(size_t box_size);
// Blanks after s up to `width` letters (code points); a longer s is kept whole.
std::string pad_right(std::string_view s, size_t width);
// The record at that position; none for an empty reference, a header or an index off the list.
MonsterPtr at(const GameState& gs, const RowRef& ref);
// Party rows, then `empty_line` (disabled) when the party is empty and it is given, then the box
// header (disabled), then the box rows. `text` makes a monster row's text.
std::vector<MonsterRow> build(const GameState& gs, const std::string& empty_line,
                              const std::function<std::string(const MonsterRecord&, const RowRef&)>& text);
// The row to select after a rebuild: the same position, the last row when the list got shorter,
// none when that row is disabled or nothing was selected.
int keep(int selected, const std::vector<MonsterRow>& rows);
// The first row that is not disabled; -1 for none.
int first_enabled(const std::vector<MonsterRow>& rows);
bool enabled(const std::vector<MonsterRow>& rows, int row);

// A full-screen root over a black dim, with the card the screen fills.
eng::VBox* dim_card(eng::Control* root);
// The list shows the rows, with `selected` selected (-1: none).
void fill(eng::ItemList* list, const std::vector<MonsterRow>& rows, int selected);

}  // namespace MonsterRows
