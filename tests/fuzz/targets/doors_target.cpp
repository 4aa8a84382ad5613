// Door sides, door tables and the game state's cell keys "map:x,y".
#include <cstring>

#include "core/doors.hpp"
#include "core/game_state.hpp"
#include "core/ids.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

namespace {

void check_side(const DoorSide& s, std::string_view text) {
    // Text that is no side gives an empty one, which has nothing further to keep.
    if (s.empty()) return;
    FUZZ_CHECK(s.map + ":" + s.digit == text, "a side reads back as its text");
    FUZZ_CHECK(s.digit.size() == 1 && s.digit[0] >= '0' && s.digit[0] <= '9', "a side's door is one digit");
    FUZZ_CHECK(s.map.find(':') == std::string::npos, "a side's map has no colon");
}

}  // namespace

void doors(std::string_view input) {
    // The raw input becomes a JSON string value here; it is not parsed as JSON until the table
    // check below.
    check_side(Doors::parse_side(eng::Json(std::string(input))), input);

    // Rebuilding the key must give the input byte for byte, so a second spelling of the same cell
    // has to be refused.
    if (auto k = GameState::split_cell_key(input))
        FUZZ_CHECK(GameState::timer_key(k->map, k->cell) == input, "only the keys timer_key makes are read");
    // A key made from an id and any cell splits back into them.
    if (input.size() >= 8) {
        // The first eight bytes become x and y unchanged, so negative and extreme coordinates
        // occur too; the rest is the map id.
        Cell c;
        std::memcpy(&c.x, input.data(), 4);
        std::memcpy(&c.y, input.data() + 4, 4);
        const std::string map(input.substr(8));
        if (valid_id(map)) {
            auto k = GameState::split_cell_key(GameState::timer_key(map, c));
            FUZZ_CHECK(k && k->map == map && k->cell == c, "a cell key splits back into its map and cell");
        }
    }

    const eng::JsonParse table = eng::parse_json(input, "doors.json");
    if (!table.ok) return;
    // A small fixed world for validate: town has doors 1 and 2, cave only 1, and empty has no
    // digits entry.
    static const MapDigits digits = {{"town", {"1", "2"}}, {"cave", {"1"}}};
    static const std::vector<std::string> names = {"town", "cave", "empty"};
    for (const std::string& m : Doors::validate(table.value, digits, names))
        FUZZ_CHECK(m.rfind("doors.json: ", 0) == 0, "a door problem names doors.json");
}

}  // namespace fuzz
