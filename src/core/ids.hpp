#pragma once
// Small helpers for ids and values that come from content or from the user folder.
#include <string>
#include <string_view>

#include "engine/util/json.hpp"


// Ids that name files or build cell keys: [a-z0-9_]+ and nothing else.
bool valid_id(std::string_view id);

// A content value "as text": a text as it is, a whole number without decimals, anything else
// in compact JSON; null is "".
std::string json_text(const eng::Json& v);

