#pragma once
// The awards screen's rows as plain records, built from what the character and the account
// hold; the screen only turns them into widgets.
#include <string>
#include <utility>
#include <vector>

#include "core/monster_record.hpp"
#include "engine/util/json.hpp"

struct AwardsInputs {
    // The character.
    const eng::Json* earned = nullptr;  // {id: seconds}
    std::string title;
    eng::Json snapshot;  // a fresh achievement snapshot
    const eng::Json* caught_ids = nullptr;
    const eng::Json* caught_variants = nullptr;
    const eng::Json* found_items = nullptr;
    const eng::Json* traits_found = nullptr;
    const MonsterList* party = nullptr;
    const MonsterList* box = nullptr;
    // The tables.
    const eng::Json* awards = nullptr;
    const eng::Json* monsters = nullptr;
    const eng::Json* items = nullptr;
    const eng::Json* variants = nullptr;
    const eng::Json* traits = nullptr;
    const eng::Json* prestige = nullptr;
    // The account file's record (hall of fame, account-wide prestige stars).
    eng::Json account;
    // [{name, tier, tier_name, fact}], best friend first.
    eng::Json friends = eng::Json::array();
    // Null: no secrets section; else {"heading", "rows": [{found, name, hint}]}.
    eng::Json secrets;
};

struct AwardsRow {
    enum Kind { HEADING, LINE, CAPE, AWARD, SPECIES, FRIEND, TRAIT };
    Kind kind = LINE;
    std::string text;
    std::string tone = "text";  // theme colour key, or "red" / "green" / "dark"
    std::string mark;           // an award's "[x]" or "[ ]"
    std::string tail;           // an award's description, a friend's fact
    std::string extra;          // an award's title, a friend's tier name
    std::string extra_tone = "accent";
    std::string color;          // a cape's swatch "#rrggbb"
    std::string id;             // a species id
    bool owned = false;
    std::vector<std::pair<std::string, std::string>> tags;  // a species' variant tags: text, "#rrggbb"
};

namespace AwardsRows {

inline constexpr const char* NO_TITLE = "none (pick in Character)";

std::vector<AwardsRow> build(const AwardsInputs& in);
// The first row's text.
std::string heading(const AwardsInputs& in);

}  // namespace AwardsRows
