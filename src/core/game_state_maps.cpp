// Entering a map: what the character remembers of the maps it has been on.
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/home_island.hpp"

void GameState::enter_map(std::string_view id) {
    map_id = std::string(id);
    if (id != HomeIsland::VISIT_ID) {
        // Leaving a friend's island forgets it; its text goes with it.
        visit = eng::Json::object();
        if (!_data->visit_text().empty()) _data->set_visit_text("");
    }
    if (id != HomeIsland::VISIT_ID && id != HomeIsland::VILLAGE_ID) {
        visited[map_id] = true;
        secret_event("visited", eng::Json(map_id));
    }
    if (id == HomeIsland::VILLAGE_ID) stat_add("village_guests");
    if (id == HomeIsland::MAP_ID) stat_add("island_visits");
    if (id == HomeIsland::VISIT_ID && eng::jstr(visit, "code") != home_code) stat_add("friend_visits");
    check_achievements();
}
