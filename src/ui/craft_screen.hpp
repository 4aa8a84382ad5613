#pragma once
// The craft screen: a station's recipes (or, at the anvil once reforging is open, the bag's
// reforges), their details, and crafting one item or a timed batch. Pauses the game while shown
// and runs while paused; the batch advances on this screen's own frames only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/util/rng.hpp"
#include "skills/craft_plan.hpp"
#include "skills/crafting.hpp"
#include "world/ports/craft_port.hpp"

class GameState;
class SoundSink;
namespace eng {
class Button;
class Control;
class HBox;
class ItemList;
class Label;
class ProgressBar;
class TextureRect;
class VBox;
}  // namespace eng

class CraftScreen : public eng::CanvasLayer, public CraftPort {
public:
    static constexpr int LAYER = 20;
    static constexpr float BACKDROP_ALPHA = 0.72f;

    struct Env {
        GameState* state = nullptr;
        SoundSink* sound = nullptr;
        std::function<bool()> is_touch;                                // none: keyboard
        std::function<eng::TextureRegion(const std::string&)> icon;    // item id -> picture
        std::shared_ptr<CraftStage> stage;                             // none outside the world
        std::function<void(eng::Control*)> hook_buttons;               // the shared button sounds
    };

    explicit CraftScreen(Env env);

    // --- CraftPort ---
    void open_station(const std::string& station) override { open(station); }
    bool is_busy() const override { return _batch.busy(); }

    void open(const std::string& station);
    void close();
    bool shown() const { return visible(); }
    // Only at the anvil with the reforge unlock open.
    void toggle_reforge();
    void refresh();
    int can_make_count(const eng::Json& recipe) const;
    // One item of the recipe at that list position now; ok false (and nothing made) when refused.
    struct Made {
        bool ok = false;
        Crafting::CraftResult result;
    };
    Made make(int position);
    void make_selected();
    void make_all_selected();
    void start_batch(int position, int count);
    void stop();

    // --- what tests and the world read ---
    bool reforge_mode() const { return _reforge; }
    bool reforge_shown() const;
    const std::string& station() const { return _station; }
    const std::vector<eng::Json>& recipes() const { return _recipes; }
    int selected() const;
    void select(int position);  // ignored while a batch runs
    const CraftPlan::Details& details() const { return _details; }
    const CraftPlan::Batch& batch() const { return _batch; }
    std::string result_text() const;
    CraftPlan::Tone result_tone() const { return _result_tone; }
    std::string title_text() const;
    eng::ItemList* list() const { return _list; }
    eng::Button* reforge_button() const { return _reforge_btn; }
    eng::Button* make_one_button() const { return _make_one; }
    eng::Button* make_all_button() const { return _make_all; }
    eng::ProgressBar* bar() const { return _bar; }
    eng::Rng& rng() { return _rng; }

    void process(double dt) override;
    bool input(const eng::InputEvent& e) override;

private:
    bool _reforge_open() const;
    bool _touch() const;
    void _play(const char* sound);
    void _show_details();
    void _set_result(const std::string& text, CraftPlan::Tone tone);
    void _refuse(const std::string& reason);
    void _end_batch();
    void _effects(const eng::Json& recipe, bool burnt);
    Made _make(const eng::Json& recipe);
    Made _reforge_one(const eng::Json& recipe);
    void _give_back(const eng::Json& inputs);

    Env _env;
    std::string _station;
    std::vector<eng::Json> _recipes;
    bool _reforge = false;
    CraftPlan::Batch _batch;
    int _batch_pos = -1;
    CraftPlan::Details _details;
    CraftPlan::Tone _result_tone = CraftPlan::Tone::plain;
    eng::Rng _rng;

    eng::Control* _root = nullptr;
    eng::VBox* _card = nullptr;
    eng::Label* _title = nullptr;
    eng::Button* _reforge_btn = nullptr;
    eng::Button* _back = nullptr;
    eng::ItemList* _list = nullptr;
    eng::TextureRect* _icon = nullptr;
    eng::Label* _name = nullptr;
    eng::Label* _count = nullptr;
    eng::Label* _level = nullptr;
    eng::Label* _needs = nullptr;
    eng::VBox* _inputs = nullptr;
    eng::Label* _gives = nullptr;
    eng::Button* _make_one = nullptr;
    eng::Button* _make_all = nullptr;
    eng::ProgressBar* _bar = nullptr;
    eng::Label* _result = nullptr;
};
