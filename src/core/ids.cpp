/*
 * Checks ids against a narrow ASCII set and turns content values into text.
 */
#include "core/ids.hpp"

#include <cmath>

#include "engine/util/strings.hpp"


bool valid_id(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string json_text(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The size limit keeps to whole numbers a double holds exactly: 3.0 gives "3", while 2.5
        // goes on to the JSON form.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return eng::strf("%.0f", d);
    }
    return eng::dump_json(v, -1);
}

