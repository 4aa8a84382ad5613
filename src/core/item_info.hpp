#pragma once
// The texts that describe one item: its head line with the figures compared with what the
// character holds and its sell price, its own description, where it comes from and what it goes
// into; and the article rule of messages naming one item. Pure: it reads the tables and a small
// view of the character handed in, so it needs no game state.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/json.hpp"

class Data;

// The content tables read; a null one reads as empty.
struct ItemTables {
    const eng::Json* items = nullptr;
    const eng::Json* nodes = nullptr;
    const eng::Json* recipes = nullptr;  // a list
    const eng::Json* crops = nullptr;
    const eng::Json* drops = nullptr;    // its "monsters": {species: [drop entries]}
    const eng::Json* monsters = nullptr;
    const eng::Json* shop = nullptr;
    const eng::Json* combat = nullptr;
    const eng::Json* feel = nullptr;

    static ItemTables of(const Data& d);
};

// What the character holds, as far as the texts compare with it.
struct HeldView {
    std::string weapon;                 // "" for none
    int weapon_tier = 0;                // 0 for none or an unknown item
    const eng::Json* armor = nullptr;   // {slot: item id or ""}
    // The highest tier of held tools of a kind, 0 for none; empty: none held.
    std::function<int(std::string_view kind)> best_tool_tier;
    // The perk sell bonus for an item; empty: none.
    std::function<double(std::string_view item)> sell_bonus;
};

class ItemInfo {
public:
    // The tables pointed at must outlive this.
    ItemInfo(const ItemTables& tables, HeldView held) : _t(tables), _h(std::move(held)) {}

    // "an " before a name whose first letter is a vowel (either case), else "a ".
    static std::string a(std::string_view name);

    // The description lines; none for an unknown item.
    std::vector<std::string> lines(std::string_view id) const;
    std::string weapon_stats(int tier) const;
    std::string tool_stats(std::string_view kind, int tier) const;
    // The piece worn in the item's slot with its share blocked, or "".
    std::string compare_armor(std::string_view id) const;
    std::vector<std::string> sources(std::string_view id) const;
    std::vector<std::string> used_in(std::string_view id) const;

    static constexpr size_t MAX_DROPPERS = 4;

private:
    // A table that is not an object reads as empty.
    static const eng::Json& _tab(const eng::Json* j) { return j && j->is_object() ? *j : eng::empty_object(); }
    static const eng::Json& _list(const eng::Json* j) { return j && j->is_array() ? *j : eng::empty_array(); }
    const eng::Json* _item(std::string_view id) const;
    std::string _name(std::string_view id) const;
    int _armor_percent(int tier) const;
    int64_t _sell(std::string_view id) const;

    ItemTables _t;
    HeldView _h;
};
