#pragma once
// The player's own village: a shared chest, the visitors' book and the visitors' signs.
#include "engine/util/json.hpp"

namespace Village {

// {"chest": {}, "visitors": {}, "signs": {}}
eng::Json fresh_state();

}  // namespace Village
