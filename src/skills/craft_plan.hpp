#pragma once
// What the craft screen shows and times, without the screen: the station texts, the details of
// one recipe as a record, and a batch stepped by frame seconds.
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_sources.hpp"
#include "engine/util/json.hpp"

namespace CraftPlan {

inline constexpr int MAX_BATCH = 50;

double craft_seconds(std::string_view station);  // fire 0.9, furnace 0.8, anvil 0.7, else 0.8
std::string station_title(std::string_view station);
std::string working_word(std::string_view station);

enum class Tone { plain, good, bad, muted };

struct Line {
    std::string text;
    Tone tone = Tone::plain;
    std::string icon;  // item id, "" for none
};

struct Button {
    std::string label;
    bool enabled = false;
};

// What the details read; the pointees must outlive the call.
struct Tables {
    const eng::Json* items = nullptr;
    const eng::Json* combat = nullptr;  // combat.json, for armour reductions
    const eng::Json* start = nullptr;   // start.json, for burn chances
};

struct Details {
    std::string icon, name;  // output item id and name
    Line count, level;
    std::string needs;       // "Needs:"
    std::vector<Line> inputs;
    std::string gives;
    Button make_one, make_all;
};

std::string item_name(const eng::Json& items, const std::string& id);
// "%s  (Lv %d)", or for a reforge recipe "%s  %s -> %s".
std::string row_label(const EffectSources& src, const eng::Json& items, const eng::Json& recipe);
std::string gives_line(const EffectSources& src, const Tables& t, const eng::Json& recipe);
// recipe null: nothing selected (no texts, both buttons off).
Details details(const EffectSources& src, const Tables& t, const eng::Json* recipe, const eng::Json& bag,
                bool busy, bool touch);

// One batch, bound to its own copy of the recipe so that the list may change under it.
class Batch {
public:
    bool busy() const { return _busy; }
    void start(eng::Json recipe, int count, double seconds);
    // Adds frame seconds; true when the current item's interval is full and one should be made.
    bool advance(double dt);
    // After the make that advance asked for: `ok` false (refused) ends the batch; so do the
    // last item and `can_make_now` 0. Otherwise the next item starts from nothing.
    void made(bool ok, bool burnt, int can_make_now);
    void stop() { _busy = false; }
    double percent() const;  // 0..100
    const eng::Json& recipe() const { return _recipe; }
    int made_count() const { return _made; }
    int burnt_count() const { return _burnt; }
    int left() const { return _left; }
    // "Made %d %s%s" once more than one was made, else "".
    std::string summary(const std::string& name) const;

private:
    eng::Json _recipe = eng::Json::object();
    bool _busy = false;
    int _left = 0, _made = 0, _burnt = 0;
    double _t = 0, _total = 0.8;
};

}  // namespace CraftPlan
