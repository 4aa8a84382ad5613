/*
 * Works out prices from the JSON tables it is handed and keeps no state; buying reads the shelf's
 * own price, selling computes one from the item's value.
 */
#include "core/shop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/effect_sources.hpp"

using eng::Json;

namespace Shop {

int64_t buy_price(std::string_view item, const Json& shop) {
    const Json& shelf = eng::jarr(shop, "buy");
    for (const Json& e : shelf) {
        if (!e.is_object() || text_of(e, "item") != item) continue;
        const Json* p = eng::jget(e, "price");
        if (!p || !eng::is_number(*p)) return -1;
        const double v = eng::as_num(*p);
        if (!(v >= 1) || v != std::floor(v)) return -1;
        return eng::as_int64(*p);
    }
    return -1;
}

int64_t sell_price(std::string_view item, const Json& items, const Json& shop, double bonus) {
    const double value = eng::jnum(eng::jobj(items, item), "value", 0.0);
    if (!(value > 0)) return 0;
    const double rate = eng::jnum(shop, "sell_rate", 1.0);
    // Value 10 at rate 0.5 with bonus 0.25 gives 6.25, paid as 6.
    const double pay = std::floor(value * rate * (1.0 + bonus));
    if (std::isnan(pay) || pay < 1) return 1;
    // The limit rounds up to 2^63 as a double, so >= keeps the cast below in range.
    if (pay >= double(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    return int64_t(pay);
}

}  // namespace Shop
