/*
 * Builds the flat list of party and box rows and maps rows back to monsters. A row number counts
 * headers and notices too, so it is not an index into the party or box; the RowRef stored in the
 * row carries that, and at() resolves it against the current game state. Disabled rows take up a
 * number but are never given out as a selection by keep() or first_enabled().
 */
#include "ui/monster_rows.hpp"

#include <algorithm>

#include "core/game_state.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/util/strings.hpp"
#include "engine/util/utf8.hpp"
#include "ui/ui_theme.hpp"

namespace MonsterRows {

std::string box_header(size_t box_size) { return eng::strf("---- BOX (%zu) ----", box_size); }

std::string pad_right(std::string_view s, size_t width) {
    std::string out(s);
    const size_t n = eng::utf8::length(s);
    // The length is in code points but append adds bytes; that fits because a blank is one byte. A
    // two-byte letter with width 3 gets two blanks.
    if (n < width) out.append(width - n, ' ');
    return out;
}

MonsterPtr at(const GameState& gs, const RowRef& ref) {
    const MonsterList* list = ref.where == "party" ? &gs.party : ref.where == "box" ? &gs.box : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!list || ref.i < 0 || size_t(ref.i) >= list->size()) return nullptr;
    return (*list)[size_t(ref.i)];
}

std::vector<MonsterRow> build(const GameState& gs, const std::string& empty_line,
                              const std::function<std::string(const MonsterRecord&, const RowRef&)>& text) {
    std::vector<MonsterRow> rows;
    auto add = [&](const char* where, const MonsterList& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            // A hole in a hand-edited save shows as a line that cannot be picked.
            RowRef ref{where, int(i)};
            // Braces evaluate from left to right, so text() reads ref before it is moved into the
            // row.
            if (list[i]) rows.push_back({text(*list[i], ref), std::move(ref), false});
            else rows.push_back({"  ?", std::move(ref), true});
        }
    };
    add("party", gs.party);
    if (gs.party.empty() && !empty_line.empty()) rows.push_back({empty_line, {"hdr", -1}, true});
    rows.push_back({box_header(gs.box.size()), {"hdr", -1}, true});
    add("box", gs.box);
    return rows;
}

bool enabled(const std::vector<MonsterRow>& rows, int row) {
    return row >= 0 && size_t(row) < rows.size() && !rows[size_t(row)].disabled;
}

int keep(int selected, const std::vector<MonsterRow>& rows) {
    if (selected < 0 || rows.empty()) return -1;
    // With 5 rows a selection of 7 becomes 4. An empty box leaves its header as the last row, and
    // then the result is -1.
    const int row = std::min(selected, int(rows.size()) - 1);
    return enabled(rows, row) ? row : -1;
}

int first_enabled(const std::vector<MonsterRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].disabled) return int(i);
    return -1;
}

eng::VBox* dim_card(eng::Control* root) {
    root->set_full_rect();
    root->add<eng::ColorBox>(eng::Color(0, 0, 0, DIM_ALPHA), "Dim")->set_full_rect();
    return UiTheme::card(root);
}

void fill(eng::ItemList* list, const std::vector<MonsterRow>& rows, int selected) {
    list->clear();
    for (const MonsterRow& r : rows) {
        const int at = list->add_item(r.text);
        list->set_item_disabled(size_t(at), r.disabled);
    }
    // Selected last, since clear() has emptied the list and the row must exist again.
    list->select(selected);
}

}  // namespace MonsterRows
