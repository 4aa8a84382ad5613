#pragma once
// The player's own village: a shared chest, the visitors' book and the visitors' signs.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

namespace Village {

// {"chest": {}, "visitors": {}, "signs": {}}
eng::Json fresh_state();

// A visitor's name as the book and the signs keep it: one line, trimmed, at most "name_len"
// letters; "Guest" when nothing is left.
std::string clean_name(std::string_view name, const eng::Json& cfg = eng::empty_object());

// A saved village made safe against the item table and the limits of `cfg` (village.json).
eng::Json clean_state(const eng::Json& raw, const eng::Json& items, const eng::Json& cfg = eng::empty_object());

}  // namespace Village
