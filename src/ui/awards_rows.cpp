#include "ui/awards_rows.hpp"

#include <algorithm>

#include "core/account.hpp"
#include "core/achievements.hpp"
#include "core/hardcore.hpp"
#include "core/mon_variants.hpp"
#include "core/prestige.hpp"
#include "core/traits.hpp"
#include "engine/util/color.hpp"
#include "engine/util/strings.hpp"

using eng::Json;

namespace {

// Returns a reference to the caller's own object, not a copy, so the inputs must stay alive while
// build runs.
const Json& or_empty(const Json* j) { return j ? *j : eng::empty_object(); }

const MonsterList& or_none(const MonsterList* l) {
    // Static, because the function returns a reference: a plain local would be gone by the time
    // the caller reads it.
    static const MonsterList none;
    return l ? *l : none;
}

// Zero takes the plural as well: "0 bots met", "1 bot met".
const char* plural(size_t n) { return n == 1 ? "" : "s"; }

// Only a leading a to z is changed; an empty text or one that starts with another character comes
// back as it was.
std::string cap(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

AwardsRow row(AwardsRow::Kind kind, std::string text, std::string tone = "text") {
    AwardsRow r;
    r.kind = kind;
    r.text = std::move(text);
    r.tone = std::move(tone);
    return r;
}

// A variant's colour lightened by 30 %; white for one without a usable colour.
std::string tag_color(const Json& variant) {
    eng::Rgba8 c{255, 255, 255, 255};
    if (!eng::parse_html_color(eng::jstr(variant, "color", eng::jstr(variant, "tint")), c)) return "#ffffff";
    const eng::Rgba m = eng::mix(eng::to_rgba(c), eng::Rgba{1, 1, 1, 1}, 0.3);
    // Adding 0.5 rounds to the nearest step, since the cast cuts off the fraction: 0.65 becomes
    // 166.25 and then 166. The clamp keeps the value within what a byte holds.
    auto b = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return "#" + eng::hex6(eng::Rgba8{b(m.r), b(m.g), b(m.b), 255});
}

bool earned_by(const Json& earned, const std::string& id) { return earned.is_object() && earned.contains(id); }

}  // namespace

namespace AwardsRows {

std::string heading(const AwardsInputs& in) {
    const Json& list = Achievements::list(or_empty(in.awards));
    const Json& earned = or_empty(in.earned);
    // Counts through the list, not through the earned record, so an earned id that the list does
    // not contain adds nothing and the first number cannot exceed the second.
    const auto got = std::count_if(list.begin(), list.end(),
                                   [&](const Json& e) { return earned_by(earned, eng::jstr(e, "id")); });
    return eng::strf("AWARDS   %d/%d earned   Title: %s", int(got), int(list.size()),
                     in.title.empty() ? NO_TITLE : in.title.c_str());
}

std::vector<AwardsRow> build(const AwardsInputs& in) {
    const Json& awards = or_empty(in.awards);
    const Json& earned = or_empty(in.earned);
    const Json& prestige = or_empty(in.prestige);
    const Json& monsters = or_empty(in.monsters);
    const Json& variants = or_empty(in.variants);
    const MonsterList& party = or_none(in.party);
    const MonsterList& box = or_none(in.box);
    std::vector<AwardsRow> out;
    out.push_back(row(AwardsRow::HEADING, heading(in)));

    // Capes look as the account's best stars in their skill, not the character's.
    const Json capes = Achievements::capes(awards, earned);
    // Without capes the whole section is left out, heading included, unlike the hall and the
    // friends, which show a hint when empty.
    if (!capes.empty()) {
        out.push_back(row(AwardsRow::HEADING, "Capes"));
        for (const Json& c : capes) {
            const std::string title = eng::jstr(c, "title");
            const int stars = Prestige::stars(prestige, eng::jobj(in.account, "prestige"),
                                              Prestige::skill_for_title(awards, title));
            AwardsRow r = row(AwardsRow::CAPE, Prestige::title_text(prestige, title, stars));
            r.color = Prestige::cape_color(prestige, eng::jstr(c, "color"), stars);
            // Colours may come without the leading "#", so it is added here to give rows one
            // format. An empty colour stays empty.
            if (!r.color.empty() && r.color[0] != '#') r.color = "#" + r.color;
            out.push_back(std::move(r));
        }
    }

    const Json hall = Account::hall_rows(in.account);
    out.push_back(row(AwardsRow::HEADING, eng::strf("Hall of Fame: %d fallen hardcore run%s", int(hall.size()), plural(hall.size()))));
    if (hall.empty())
        out.push_back(row(AwardsRow::LINE,
                          "No one has fallen yet. Awards, titles, capes and the collection log carry over to every character.",
                          "muted"));
    for (const Json& h : hall) {
        const std::string killer = eng::jstr(h, "killer");
        // The joined "killed by" text is a temporary that lives until the end of this full
        // statement, so its pointer is valid while strf reads it. Storing that pointer first and
        // formatting later would leave it dangling.
        out.push_back(row(AwardsRow::LINE,
                          eng::strf("%s   %s   Lv %lld   alive %s   %s", Hardcore::run_label(h).c_str(),
                                    eng::jstr(h, "name").c_str(), (long long)eng::jint64(h, "level", 0),
                                    Hardcore::alive_text(eng::jnum(h, "seconds", 0.0)).c_str(),
                                    killer.empty() ? "ran out of health" : ("killed by " + killer).c_str()),
                          "red"));
    }

    // Anything but an array counts as no friends, so the size in the heading and the loop below
    // agree.
    const Json& friends = in.friends.is_array() ? in.friends : eng::empty_array();
    out.push_back(row(AwardsRow::HEADING, eng::strf("Friends: %d bot%s met", int(friends.size()), plural(friends.size()))));
    if (friends.empty())
        out.push_back(row(AwardsRow::LINE, "Tap a bot to say hi. They remember you, and what you do near them.", "muted"));
    for (const Json& f : friends) {
        AwardsRow r = row(AwardsRow::FRIEND, eng::jstr(f, "name"));
        r.extra = eng::jstr(f, "tier_name", eng::jstr(f, "tier"));
        // The colour goes by the tier itself, not by tier_name, so rewording the shown name does
        // not affect it.
        r.extra_tone = eng::jstr(f, "tier") == "rival" ? "red" : "accent";
        r.tail = eng::jstr(f, "fact");
        out.push_back(std::move(r));
    }

    out.push_back(row(AwardsRow::HEADING, "Achievements"));
    for (const Json& e : Achievements::list(awards)) {
        if (!e.is_object()) continue;
        const bool got = earned_by(earned, eng::jstr(e, "id"));
        AwardsRow r = row(AwardsRow::AWARD, Achievements::shown_name(e, got), got ? "text" : "muted");
        r.mark = got ? "[x]" : "[ ]";
        r.tail = Achievements::shown_desc(e, got);
        // Progress stands in front of the description, as in "3/10  ", and only while it still
        // matters: earned awards drop it, and hidden ones would give away their goal.
        if (!got && !eng::jbool(e, "hidden")) {
            const auto [cur, goal] = Achievements::progress(e, in.snapshot);
            r.tail = eng::strf("%lld/%lld  ", (long long)cur, (long long)goal) + r.tail;
        }
        const std::string title = eng::jstr(eng::jobj(e, "reward"), "title");
        // The condition groups as (not earned and hidden), so an open award shows its title reward
        // beforehand, while a hidden one only admits that there is one.
        if (!title.empty()) r.extra = !got && eng::jbool(e, "hidden") ? "???" : title;
        out.push_back(std::move(r));
    }

    // This section appears only when a secrets object is given, and its heading text comes from
    // that object.
    if (in.secrets.is_object()) {
        out.push_back(row(AwardsRow::HEADING, eng::jstr(in.secrets, "heading")));
        for (const Json& s : eng::jarr(in.secrets, "rows")) {
            const bool found = eng::jbool(s, "found");
            AwardsRow r = row(AwardsRow::AWARD, found ? eng::jstr(s, "name") : "???", found ? "text" : "muted");
            r.mark = found ? "[x]" : "[ ]";
            r.tail = found ? eng::jstr(s, "hint") : "";
            out.push_back(std::move(r));
        }
    }

    // One collection log serves two sections: the monsters right below and the item kinds at the
    // end.
    const Json log = Achievements::collection(monsters, or_empty(in.items), or_empty(in.caught_ids), party, box,
                                              or_empty(in.found_items));
    out.push_back(row(AwardsRow::HEADING, eng::strf("Collection: monsters %lld/%d", (long long)eng::jint64(log, "owned", 0),
                                                    int(eng::jarr(log, "monsters").size()))));
    const std::vector<std::string> variant_ids = MonVariants::ids(variants);
    for (const Json& m : eng::jarr(log, "monsters")) {
        const bool owned = eng::jbool(m, "owned");
        AwardsRow r = row(AwardsRow::SPECIES, owned ? eng::jstr(m, "name") : "???", owned ? "text" : "muted");
        // The id is filled in even for a species not owned, whose name is hidden, so whoever draws
        // the row must not print it.
        r.id = eng::jstr(m, "id");
        r.owned = owned;
        if (owned) {
            const auto have = MonVariants::owned_for(r.id, or_empty(in.caught_variants), party, box);
            // An owned species gets a tag for every variant that fits it, in the order of the ids.
            // The ones still to be caught are dark grey, so the row also shows what is left.
            for (const std::string& v : variant_ids) {
                const Json& def = MonVariants::def(v, variants);
                const std::string type = eng::jstr(def, "type");
                // A variant bound to a type is skipped for monsters of other types; one without a
                // type fits all.
                if (!type.empty() && type != eng::jstr(m, "type")) continue;
                const std::string label = eng::jstr(def, "label", v);
                const bool got = std::find(have.begin(), have.end(), v) != have.end();
                // The tag is the first two characters of the label, and a shorter label is used
                // whole. A variant without a label falls back to its id.
                r.tags.emplace_back(label.substr(0, std::min<size_t>(2, label.size())), got ? tag_color(def) : "#404040");
            }
        }
        out.push_back(std::move(r));
    }

    const Json& traits = or_empty(in.traits);
    const std::vector<std::string> all_traits = Traits::ids(traits);
    const std::vector<std::string> found = Traits::owned(traits, or_empty(in.traits_found), party, box);
    out.push_back(row(AwardsRow::HEADING,
                      eng::strf("Collection: traits discovered %d/%d", int(found.size()), int(all_traits.size()))));
    // Walks the full list and looks each trait up among the found ones, so the rows keep their
    // places as more are discovered.
    for (const std::string& t : all_traits) {
        const bool got = std::find(found.begin(), found.end(), t) != found.end();
        out.push_back(row(AwardsRow::TRAIT, got ? Traits::trait_name(traits, t) : "???", got ? "text" : "muted"));
    }

    out.push_back(row(AwardsRow::HEADING, "Collection: items found"));
    for (const Json& g : eng::jarr(log, "items")) {
        const int64_t have = eng::jint64(g, "owned", 0), total = eng::jint64(g, "total", 0);
        // A kind turns from muted to normal text once complete. One with a total of 0 counts as
        // complete and reads 0/0.
        out.push_back(row(AwardsRow::LINE,
                          eng::strf("%s   %lld/%lld", cap(eng::jstr(g, "kind")).c_str(), (long long)have, (long long)total),
                          have >= total ? "text" : "muted"));
    }
    return out;
}

}  // namespace AwardsRows
