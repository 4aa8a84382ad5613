#pragma once
// What the test bot does with the running game: it reads the scenes, the world and the state to
// decide, and acts only through injected input (keys, actions, clicks at canvas points), as a
// person at the keyboard and mouse would. Nothing here changes the game's state directly.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dev/qa_bot.hpp"
#include "core/map_loader.hpp"

struct Services;
class Scenes;
class World;
class GameState;
class CraftScreen;
namespace eng {
class Button;
class Input;
class Node;
class SceneTree;
}  // namespace eng

struct QaReach {
    Services& s;
    Scenes& scenes;
    eng::Input& input;
    eng::SceneTree& tree;
    // Lays the controls out as drawing would; without a display nothing else does, and a
    // click needs the buttons where a person would see them.
    std::function<void()> layout;
};

class QaPlay {
public:
    using Result = QaBot::Result;
    // One piece of a step, ticked once a frame until it is no longer running.
    using Task = std::function<Result(double dt)>;

    explicit QaPlay(QaReach r) : _r(r) {}

    // Once a frame, before the step decides.
    void look() const {
        if (_r.layout) _r.layout();
    }

    // --- reading ---
    World* world() const;  // the set-up world scene, none else
    GameState& state() const;
    Services& services() const { return _r.s; }
    Scenes& scenes() const { return _r.scenes; }
    eng::Input& input() const { return _r.input; }
    int64_t count(std::string_view item) const;
    int caught() const;  // party and box together
    CraftScreen* craft_screen() const;
    // A shown, enabled button whose text starts with `text`; none else.
    eng::Button* button(std::string_view text) const;
    std::vector<Cell> cells_of(std::string_view letter) const;
    // The path length from the player to a goal of the target; none when it cannot be reached.
    std::optional<size_t> path_len(Cell target, bool usable) const;

    // --- acting ---
    void click(float x, float y);
    void click_cell(Cell c);
    bool click_button(std::string_view text);
    void tap_key(int key);
    void hold(std::string_view action, bool on);
    // Where a cell's centre is on the canvas, and whether it is well inside it.
    bool on_screen(Cell c) const;

    // --- tasks ---
    // The world shows that map and the player stands on it.
    Task on_map(std::string map);
    // Walks by clicks to the target (next to it when `usable`): the target itself when it is on
    // the screen, else the furthest cell of the way there that is.
    Task walk_to(Cell target, bool usable);
    // Walks into the map's door of that digit until the world changes to another map.
    Task through_door(std::string digit);
    // Gathers nodes of that id until the bag holds `want` of the item.
    Task gather(std::string node_id, std::string item, int64_t want);
    // Opens the station by a click and makes, with "Make all", the first recipe whose output
    // `pick` accepts and which can be made, until the screen is closed with "Back".
    Task craft(std::string station, std::function<bool(const std::string& output)> pick);

    // Runs tasks in order; a failing one fails the whole.
    static Task chain(std::vector<Task> tasks);

private:
    QaReach _r;
};

// The seven steps of "--demo=human", in their order.
std::vector<QaBot::Step> qa_steps(QaReach reach);
