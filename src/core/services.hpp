#pragma once
#include <optional>
#include <string_view>
// The global services of one run, created in a fixed order and reachable through one object.
// Tests build their own with a temp user folder, a fixture data folder and a fake clock.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/art.hpp"
#include "core/characters.hpp"
#include "core/cloud_save.hpp"
#include "core/data.hpp"
#include "core/game_state.hpp"
#include "core/music.hpp"
#include "core/rule_table.hpp"
#include "core/settings.hpp"
#include "core/sfx.hpp"
#include "engine/app/args.hpp"
#include "engine/util/rng.hpp"
#include "engine/app/paths.hpp"
#include "engine/util/clock.hpp"
#include "engine/util/math2d.hpp"

class PausePanel;
class Scenes;
namespace eng {
class Input;
}

struct Services {
    Services(eng::Args args, eng::Paths paths, const eng::Clock* clock, std::function<bool()> has_display);

    eng::Args args;
    eng::Paths paths;
    const eng::Clock* clock = nullptr;
    std::function<bool()> has_display;  // false headless; services that need a display ask this

    // Handed in before start(): the mixer (no Sfx or Music without one), the device's
    // vibrator and whether this is a phone or tablet (never a desktop).
    eng::Mixer* mixer = nullptr;
    eng::Vibrator* vibrator = nullptr;
    std::function<bool()> is_mobile;
    // The window's size in pixels (none: the base canvas), for the zoom's whole-number scale.
    std::function<eng::Vec2i()> window_px;
    eng::Input* input = nullptr;  // the game's input service; null in tests that feed events
    // The desktop window's mode switches; empty without a window, so a change only writes its key.
    WindowControls window;

    std::unique_ptr<Data> data;
    std::unique_ptr<Art> art;  // reads the tile-set table, so it comes after Data
    std::unique_ptr<MonsterRules> monster_rules;  // traits, variants, champions of the data folder
    std::unique_ptr<Characters> characters;       // the user folder's characters, before the state
    std::unique_ptr<GameState> game_state;        // empty until a character is made or loaded
    std::unique_ptr<CloudSave> cloud_save;        // the shared save; tests may put a fake in its place
    std::unique_ptr<Settings> settings;  // before Music and Scenes, which listen to it
    std::unique_ptr<Sfx> sfx;
    std::unique_ptr<Music> music;  // with the mixer, like the effects
    Scenes* scenes = nullptr;  // the scene switcher, made by the app once the tree exists
    // The run's first world read --map= (it picks only that world's map; doors then lead on).
    bool map_arg_read = false;
    bool world_options_read = false;  // the development options act in the first world only
    // The pause menu's panels by name ("controls", "settings", "coop", "bug"), registered by the
    // app before the menu is made; a name without a factory hides its button.
    using PanelFactory = std::function<std::unique_ptr<PausePanel>(Services&)>;
    std::map<std::string, PanelFactory, std::less<>> pause_panels;

    // The one source every generator seeds from: the clock in play; with --seed=N, N and the
    // part's name, so a run repeats.
    std::optional<uint64_t> seed;
    void seed_rng(eng::Rng& rng, std::string_view part) const;
    // N of "--seed=N" (a whole number), else none.
    static std::optional<uint64_t> seed_arg(const eng::Args& args);

    // Creates the services in their order and runs each one's start-up.
    void start();

    // The full content checks run with --validate (there is no development editor).
    static bool should_validate(const eng::Args& args);
};

