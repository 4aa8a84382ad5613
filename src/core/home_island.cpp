#include "core/home_island.hpp"

#include "engine/util/files.hpp"

namespace HomeIsland {

bool is_island(std::string_view map_id) {
    return map_id == MAP_ID || map_id == VISIT_ID || map_id == VILLAGE_ID;
}

std::string portal_digit() { return "9"; }

std::string default_text(const std::string& data_dir) {
    std::string text;
    if (!eng::read_file(eng::join_path(eng::join_path(data_dir, "maps"), "home.txt"), text)) return "";
    return text;
}

}  // namespace HomeIsland
