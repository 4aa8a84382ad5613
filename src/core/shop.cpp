#include "core/shop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/effect_sources.hpp"
#include "engine/util/strings.hpp"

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
    const double pay = std::floor(value * rate * (1.0 + bonus));
    if (std::isnan(pay) || pay < 1) return 1;
    if (pay >= double(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    return int64_t(pay);
}

int64_t total(int64_t price, int64_t n) {
    int64_t r;
    if (__builtin_mul_overflow(price, n, &r))
        return (price < 0) != (n < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

std::string can_buy(std::string_view item, int64_t count, int64_t coins, const Json& shop) {
    const int64_t price = buy_price(item, shop);
    if (price < 0) return "Not for sale.";
    // A count below one would pay the buyer.
    if (count < 1) return "Nothing to buy.";
    const int64_t cost = total(price, count);
    if (coins < cost) return eng::strf("You need %lld coins.", (long long)cost);
    return "";
}

namespace {

bool worn(std::string_view item, const Json& armor) {
    if (!armor.is_object()) return false;
    for (const auto& [slot, id] : armor.items())
        if (id.is_string() && id.get_ref<const std::string&>() == item) return true;
    return false;
}

int tier_of(const Json& it) { return eng::jint(it, "tier", 1); }

}  // namespace

int kept(std::string_view item, const Json& bag, const Json& items, std::string_view weapon, const Json& armor) {
    if (item.empty() || eng::jint64(bag, item, 0) <= 0) return 0;
    if (item == weapon || worn(item, armor)) return 1;
    const Json& it = eng::jobj(items, item);
    if (text_of(it, "kind") != "tool") return 0;
    const std::string_view kind = text_of(it, "tool");
    if (kind.empty()) return 1;
    const int tier = tier_of(it);
    if (!bag.is_object()) return 1;
    for (const auto& [id, n] : bag.items()) {
        if (id == item || eng::as_int64(n) <= 0) continue;
        const Json& other = eng::jobj(items, id);
        if (text_of(other, "kind") == "tool" && text_of(other, "tool") == kind && tier_of(other) > tier) return 0;
    }
    return 1;
}

std::string keep_reason(std::string_view item, const Json& items, std::string_view weapon, const Json& armor) {
    if (!item.empty() && item == weapon) return "You are holding it.";
    if (!item.empty() && worn(item, armor)) return "You are wearing it.";
    if (text_of(eng::jobj(items, item), "kind") == "tool") return "You need it to gather.";
    return "";
}

std::vector<SellRow> sellable(const Json& bag, const Json& items, const Json& shop, std::string_view weapon,
                              const Json& armor, const Bonus& bonus) {
    std::vector<SellRow> out;
    if (!bag.is_object()) return out;
    std::vector<std::string> ids;
    for (const auto& [id, n] : bag.items()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        const int64_t n = eng::jint64(bag, id, 0);
        if (n <= 0) continue;
        const int64_t each = sell_price(id, items, shop, bonus ? bonus(id) : 0.0);
        if (each <= 0) continue;
        SellRow r;
        r.item = id;
        r.name = eng::jstr(eng::jobj(items, id), "name", id);
        r.kept = kept(id, bag, items, weapon, armor);
        r.have = n - r.kept;
        r.each = each;
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> validate(const Json& shop, const Json& items, const Json& npcs) {
    std::vector<std::string> out;
    if (!shop.is_object() || shop.empty()) return out;
    const Json* keeper = eng::jget(shop, "keeper");
    const std::string who = keeper && keeper->is_string() ? keeper->get<std::string>() : "";
    if (who.empty() || !npcs.is_object() || !npcs.contains(who))
        out.push_back(eng::strf("shop.json: keeper %s is not in npcs.json", who.c_str()));
    const Json* buy = eng::jget(shop, "buy");
    if (!buy) return out;
    if (!buy->is_array()) {
        out.push_back("shop.json: buy must be a list");
        return out;
    }
    for (const Json& e : *buy) {
        if (!e.is_object()) {
            out.push_back("shop.json: unknown item " + e.dump());
            continue;
        }
        const Json* item = eng::jget(e, "item");
        const std::string id = item && item->is_string() ? item->get<std::string>() : (item ? item->dump() : "?");
        const Json* it = item && item->is_string() ? eng::jget(items, id) : nullptr;
        if (!it || !it->is_object())
            out.push_back("shop.json: unknown item " + id);
        const Json* p = eng::jget(e, "price");
        if (!p || !eng::is_number(*p) || !(eng::as_num(*p) > 0))
            out.push_back(eng::strf("shop.json: %s price must be > 0", id.c_str()));
    }
    return out;
}

}  // namespace Shop
