/*
 * Turns what happens in the world into changes of the game state and into calls on `EventsHost`. A
 * talk picks one quest for the character and hands the talk box a callback, which starts that
 * quest or goes through `turn_in`. A kill is first rolled into a loot list and then granted stack
 * by stack, so the roll can be used alone. Besides the host, the object keeps just the last level
 * seen per skill; the rest lives in the services. Outside the constructor `game_state` is used
 * without a null check, so it must exist before a hook that needs it runs.
 */
#include "world/world_events.hpp"

#include <algorithm>

#include "core/areas.hpp"
#include "core/champions.hpp"
#include "core/data.hpp"
#include "core/effect_sources.hpp"
#include "core/game_state.hpp"
#include "core/home_island.hpp"
#include "core/mon_variants.hpp"
#include "core/monster.hpp"
#include "core/pets.hpp"
#include "core/quests.hpp"
#include "core/rule_table.hpp"
#include "core/services.hpp"
#include "core/unlocks.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// Reads a rule table through a member pointer, so that a game without monster rules gets an empty
// table and the callers need no null check of their own.
const Json& owned(MonsterRules* r, const Json& (MonsterRules::*get)()) { return r ? (r->*get)() : eng::empty_object(); }

}  // namespace

WorldEvents::WorldEvents(EventsHost& host) : eng::Node(NAME), _host(host) {
    // Records the starting levels, so the first `level_up` of a skill knows which level it came
    // from. Without a game state the map stays empty and `level_up` falls back to the new level.
    if (const GameState* gs = host.services().game_state.get())
        for (std::string_view s : GameState::SKILLS) _seen.emplace(std::string(s), gs->skill_level(s));
}

void WorldEvents::_say(const std::string& text) { _host.services().game_state->say(text); }

// --- talking ----------------------------------------------------------------------------------

// Gives a first-time gift; "" when there is none.
std::string WorldEvents::_gift_line(const Json& npc, const std::string& name) {
    GameState& gs = *_host.services().game_state;
    const Json& items = _host.services().data->items;
    std::vector<std::string> parts;
    for (const auto& [id, count] : eng::jobj(npc, "gift").items()) {
        // A count that can't be read becomes 0 and is skipped like a count below 1; the other
        // gifts are still given.
        const int64_t n = eng::as_int64(count, 0);
        if (!items.contains(id) || n < 1) {
            eng::log_warn(eng::strf("npcs.json: %s: gift %s skipped", name.c_str(), id.c_str()));
            continue;
        }
        gs.add_item(id, n);
        parts.push_back(eng::strf("%lld %s", (long long)n, eng::lower(eng::jstr(items[id], "name", id)).c_str()));
    }
    if (parts.empty()) return "";
    std::string joined;
    // Two parts give "3 berry and 1 rope"; a third would add another " and ", not a comma.
    for (size_t i = 0; i < parts.size(); ++i) joined += (i ? " and " : "") + parts[i];
    const std::string line = eng::strf("%s gives you %s.", name.c_str(), joined.c_str());
    _say(line);
    return line;
}

void WorldEvents::talk_to(const std::string& npc_id) {
    Services& s = _host.services();
    GameState& gs = *s.game_state;
    const Json& npc = eng::jobj(s.data->npcs, npc_id);
    if (npc.empty()) {
        eng::log_warn("No character " + npc_id);
        return;
    }
    const std::string name = eng::jstr(npc, "name", npc_id);
    std::string gift;
    // The gift is handed out before the flag is set, and the flag is set even when there was no
    // gift or its entries were skipped. A later talk therefore never tries again.
    if (!eng::jbool(gs.talked, npc_id)) gift = _gift_line(npc, name);
    gs.talked[npc_id] = true;

    QuestRules& q = _host.quests();
    const std::string quest_id = q.next_for_npc(npc, gs.quests, s.data->quests);
    const Json& quest = eng::jobj(s.data->quests, quest_id);
    // An id without an entry in the quest table counts as no quest, so the character still has an
    // ordinary talk.
    if (quest_id.empty() || quest.empty()) {
        std::vector<std::string> lines;
        if (!gift.empty()) lines.push_back(gift);
        const Json& said = eng::jarr(npc, "lines");
        const bool shop = eng::jbool(npc, "shop");
        // A shopkeeper stops after the first entry, and the shop opens through the callback given
        // to the talk box. Others say their whole list.
        for (const Json& l : said) {
            if (l.is_string()) lines.push_back(l.get<std::string>());
            if (shop) break;
        }
        // Model chat would be offered after an ordinary talk; there is none yet.
        _host.talk_box().talk(name, lines, shop ? std::function<void()>([this] { _host.open_shop(); }) : nullptr);
        return;
    }
    const std::string state = q.state(gs.quests, quest_id);
    const Json& entry = eng::jobj(gs.quests, quest_id);
    auto line = [&](const char* key) { return Pets::quest_line(s.data->combat, quest, key); };
    const std::string qname = eng::jstr(quest, "name", quest_id);
    // An empty state means the quest was never started. Its text is an offer, and the quest begins
    // in the callback, not here.
    if (state.empty()) {
        // The id and the name are captured by value because the callback can run after `talk_to`
        // has returned and its locals are gone. For the same reason the quest and the services are
        // looked up again inside.
        _host.talk_box().talk(name, {line("offer")}, [this, quest_id, qname] {
            Services& sv = _host.services();
            GameState& g = *sv.game_state;
            const Json& qq = eng::jobj(sv.data->quests, quest_id);
            _host.quests().start(g.quests, quest_id, _host.quests().head_start(qq, g.upgrades, sv.data->upgrades));
            _host.play("quest_accept");
            _say("Quest started: " + qname);
            _host.refresh_markers(false);
        });
    } else if (state == "active" && q.ready(quest, entry, gs.inventory)) {
        // Readiness is checked here to choose the text and once more in `turn_in`, since the
        // inventory may have changed before the callback runs.
        _host.talk_box().talk(name, {line("done")}, [this, quest_id] { turn_in(quest_id); });
    } else if (state == "active") {
        const std::string progress = q.progress_text(quest, entry, gs.inventory);
        _host.talk_box().talk(name, {eng::strf("%s  (%s)", line("progress").c_str(), progress.c_str())}, nullptr);
    } else {
        // Reached by a started quest that is no longer active, such as one `turn_in` has set to
        // "done".
        _host.talk_box().talk(name, {line("after")}, nullptr);
    }
}

// Checks first and changes nothing on failure. After that it takes the brought items, marks the
// quest done and pays the reward, in that order.
bool WorldEvents::turn_in(const std::string& quest_id) {
    Services& s = _host.services();
    GameState& gs = *s.game_state;
    const Data& d = *s.data;
    const Json& quest = eng::jobj(d.quests, quest_id);
    QuestRules& q = _host.quests();
    if (quest.empty() || q.state(gs.quests, quest_id) != "active" ||
        !q.ready(quest, eng::jobj(gs.quests, quest_id), gs.inventory))
        return false;
    const Json& need = eng::jobj(quest, "need");
    // Just the "bring" kind costs items: a need of 5 is added as -5. Other kinds are judged by
    // `ready` and take nothing.
    if (eng::jstr(need, "kind") == "bring")
        gs.add_item(eng::jstr(need, "item"), -Quests::need_count(quest));
    // Set before the rewards are paid, so a repeated call stops at the check above and can't pay
    // twice.
    gs.quests[quest_id]["state"] = "done";

    // Content normal runs never check: a bad reward part is skipped, the quest still completes.
    auto skip = [&](const std::string& what) { eng::log_warn(eng::strf("quests.json: %s: reward %s skipped", quest_id.c_str(), what.c_str())); };
    const Json& reward = eng::jobj(quest, "reward");
    for (const auto& [id, count] : eng::jobj(reward, "items").items()) {
        const int64_t n = eng::as_int64(count, 0);
        if (d.items.contains(id) && n >= 1) gs.add_item(id, n);
        else skip(id);
    }
    for (const auto& [skill, xp] : eng::jobj(reward, "xp").items()) {
        // The skill name comes from the table, so it is compared with the fixed list before any
        // experience is added.
        const bool known = std::find(GameState::SKILLS.begin(), GameState::SKILLS.end(), skill) != GameState::SKILLS.end();
        if (known) gs.add_xp(skill, eng::as_int64(xp, 0));
        else skip(skill);
    }
    if (const Json& mon = eng::jobj(reward, "monster"); !mon.empty()) {
        MonsterRules* r = s.monster_rules.get();
        const MonTables t{d.monsters, owned(r, &MonsterRules::traits), owned(r, &MonsterRules::variants)};
        // `make` is called just for an id the monster table knows. An unknown id and a failed
        // `make` both end as a null pointer and share the skip below.
        MonsterPtr m = d.monsters.contains(eng::jstr(mon, "id"))
                           ? Monster::make(eng::jstr(mon, "id"), eng::jint(mon, "level", 1), {}, t, gs.rng())
                           : nullptr;
        if (m) gs.add_monster(m);
        else skip(eng::jstr(mon, "id"));
    }
    _host.play("quest_done");
    _say("Quest done: " + eng::jstr(quest, "name", quest_id));
    _host.refresh_markers(false);
    return true;
}

// --- quest events and kills -------------------------------------------------------------------

void WorldEvents::on_quest_event(const Json& event) {
    Services& s = _host.services();
    GameState& gs = *s.game_state;
    // Passes true, the end-of-frame form of the refresh, while starting or handing in a quest
    // passes false.
    _host.refresh_markers(true);
    // Kills also feed the tasks, which get a fresh event with the kind and the monster alone;
    // other fields of the quest event are not passed on.
    if (eng::jstr(event, "kind") == "beat") gs.task_event(Json{{"kind", "beat"}, {"monster", eng::jstr(event, "monster")}});
    QuestRules& q = _host.quests();
    // `on_event` updates the quest states and returns ids, so the progress text is built
    // afterwards from the new entry.
    for (const std::string& id : q.on_event(gs.quests, s.data->quests, event)) {
        const Json& quest = eng::jobj(s.data->quests, id);
        _say(eng::strf("%s: %s", eng::jstr(quest, "name", id).c_str(),
                       q.progress_text(quest, eng::jobj(gs.quests, id), gs.inventory).c_str()));
    }
}

// Gives nothing to the player, but it does draw from the drops generator, so calling it twice for
// one kill yields two different rolls and moves the sequence on.
std::vector<ItemStack> WorldEvents::kill_loot(const MonsterRecord& mon) {
    Services& s = _host.services();
    MonsterRules* r = s.monster_rules.get();
    const Json& champs = owned(r, &MonsterRules::champions);
    const Json& variants = owned(r, &MonsterRules::variants);
    const std::string rank = mon.rank_id(), variant = mon.variant_id();
    // Rank and variant don't add up; the larger number of rolls counts. A rank worth 3 and a
    // variant worth 2 give 3 rolls, and a plain monster gets 1.
    const int rolls = std::max(rank.empty() ? 1 : Champions::loot_rolls(rank, champs),
                               variant.empty() ? 1 : MonVariants::loot_rolls(variant, variants));
    eng::Rng& rng = _host.drops_rng();
    std::vector<ItemStack> out;
    for (int k = 0; k < rolls; ++k)
        for (ItemStack& st : Drops::roll(mon.id, s.data->drops, rng)) out.push_back(std::move(st));
    // Unlike the rolls, the bonus coins of rank and variant are summed. They become one extra
    // stack that isn't marked rare, and a sum of 0 adds no stack.
    const int64_t bonus = Champions::bonus_coins(rank, champs, rng) + MonVariants::bonus_coins(variant, variants, rng);
    if (bonus > 0) out.push_back({Drops::COINS, bonus, false});
    return out;
}

void WorldEvents::_grant(const ItemStack& st) {
    Services& s = _host.services();
    GameState& gs = *s.game_state;
    // Coins are tested before the item table because they go to the purse through `add_coins` and
    // not into the inventory.
    if (st.item == Drops::COINS) {
        gs.add_coins(st.n);
        _host.play("coins");
        _host.toast_coins(st.n);
    } else if (s.data->items.contains(st.item)) {
        gs.add_item(st.item, st.n);
        _host.toast(st.item, st.n);
    } else {
        eng::log_warn("drops.json: unknown item " + st.item + " not given");
        // Leaves before the rare banner, so an item that wasn't given isn't announced.
        return;
    }
    if (st.rare) {
        const std::string name = st.item == Drops::COINS ? "coins" : eng::jstr(s.data->items[st.item], "name", st.item);
        _host.banner(eng::strf("Rare drop: %s x%lld!", name.c_str(), (long long)st.n));
    }
}

Json WorldEvents::on_monster_killed(const MonsterRecord& mon) {
    GameState& gs = *_host.services().game_state;
    gs.stat_add("kills");
    const std::vector<ItemStack> loot = kill_loot(mon);
    if (const std::string rank = mon.rank_id(); !rank.empty()) {
        // A boss counts under "bosses" alone and any other rank under "champions"; both are also
        // in "kills".
        gs.stat_add(rank == "boss" ? "bosses" : "champions");
        if (rank == "boss") {
            gs.beat_boss(mon.name);
            _host.bots_witness("boss", Json{{"monster", mon.name}});
        }
        _host.banner(mon.name + " beaten!");
    }
    Json out = Json::array();
    bool rare = false;
    for (const ItemStack& st : loot) {
        _grant(st);
        rare = rare || st.rare;
        out.push_back(st.to_json());
    }
    // Played once after the loop, so a kill with several rare stacks makes one sound, though each
    // granted one has its banner.
    if (rare) _host.play("rare_drop");
    return out;
}

// --- steps and progress -----------------------------------------------------------------------

void WorldEvents::cell_entered(Cell c) {
    // Returns before the zone is compared, so a zone change missed during a battle is still
    // announced by the next step after it.
    if (_host.battle_open()) return;
    Services& s = _host.services();
    // A reference into the host: assigning to it below updates the host's own record.
    std::string& last = _host.last_zone();
    if (std::string zone = _host.zone_at(c); zone != last) {
        // Stored even when the new zone is empty. Walking from a zone to open ground and back
        // therefore shows its banner again, while steps inside the zone show nothing.
        last = std::move(zone);
        if (const Json* entry = eng::jget(s.data->encounters, last); entry && !last.empty()) {
            const GameState& gs = *s.game_state;
            // The danger word is measured against the first monster of the party, or against level
            // 1 when there is none.
            const int level = gs.party.empty() || !gs.party.front() ? 1 : gs.party.front()->level;
            _host.banner(eng::strf("%s   %s   %s", Areas::zone_name(last, s.data->legend).c_str(),
                                   Areas::level_text(*entry).c_str(), Areas::danger_word(*entry, level).c_str()));
        }
    }
    _host.secret_hint(c);
}

void WorldEvents::level_up(const std::string& skill, int level, bool up) {
    auto it = _seen.find(skill);
    // For a skill not seen before, the old level equals the new one. Otherwise a step from 4 to 6
    // passes both numbers, so unlocks at a skipped level can be found.
    const int before = it == _seen.end() ? level : it->second;
    // Stored even when `up` is false, so a level that was merely reported becomes the starting
    // point of the next gain.
    _seen[skill] = level;
    if (!up) return;
    _host.level_gained();
    _host.level_up_fx(skill, level);
    std::string text = eng::strf("%s level %d!", skill_title(skill).c_str(), level);
    const std::string news = Unlocks::new_text(_host.services().data->unlocks, skill, before, level);
    if (!news.empty()) text += "  " + news;
    _host.banner(text);
}

void WorldEvents::perk_pending(const std::string& skill) {
    // `has_display` may be an unset function, and calling that would throw, so it is tested before
    // the call.
    if (_host.services().has_display && _host.services().has_display()) _host.open_perk_picker(skill);
}

void WorldEvents::visit_island(const Json& snapshot, const std::string& code) {
    // The map changes only after the visit has begun; if `begin_visit` refuses, the player stays
    // where they are.
    if (_host.begin_visit(snapshot, code)) _host.change_map("visit", HomeIsland::portal_digit());
}
