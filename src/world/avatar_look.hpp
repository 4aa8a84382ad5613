#pragma once
// How the player avatar draws the current character: a hero sheet (tall or small), the animated
// high-resolution hero, a layered look or the pack's tile; the item in the hand with its poses
// and swing; the frames for walking, idling, working, attacking, flinching and dying; the fade
// while a wild monster stands behind; the hardcore marks. The avatar owns one and forwards to it.
#include <array>
#include <string>
#include <vector>

#include "core/map_loader.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/json.hpp"
#include "world/player_look.hpp"

class Art;
class Data;
class GameState;
class HcMark;
class Settings;

// What the look reads of the world; the defaults are a world without those parts.
class LookWorld {
public:
    virtual ~LookWorld() = default;
    virtual std::string selected_id() const { return ""; }  // the hot bar's selection
    virtual bool fight_active() const { return false; }
    virtual bool gather_busy() const { return false; }
    virtual bool wild_at(Cell) const { return false; }
};

struct LookEnv {
    Art* art = nullptr;
    const Data* data = nullptr;
    GameState* state = nullptr;
    const Settings* settings = nullptr;
    bool display = true;
    LookWorld* world = nullptr;  // none: no HUD, fight, driver or wild monsters
};

class AvatarLook {
public:
    static constexpr const char* HERO = "Hero";
    static constexpr const char* HERO_HD = "HeroHD";
    static constexpr const char* WEAPON = "Weapon";

    // `avatar` holds the held item and the marks; `body` the body drawings; `plain` is the
    // pack's tile, already a child of `body`.
    AvatarLook(eng::Node2D& avatar, eng::Node2D& body, eng::Sprite& plain, LookEnv env);

    // The look for a facing.
    void set_facing(eng::Vec2i facing);
    std::string held_item() const;
    void update_weapon();
    void swing_anim();
    // The animation step of a fixed step, then the hand and the fade.
    void animate(double dt, bool moved, float vel);
    void follow_hand();
    void see_through(double dt, Cell cell);
    void flinch();
    eng::Json death_anim() const;
    void show_death_frame(int i);
    void clear_death() {
        _dead = false;
        update_weapon();  // what changed in the hand meanwhile
    }
    void dev_pose(const std::string& anim, int step);
    void set_held_tool(const std::string& id);

    bool hero_sheet_shown() const { return _hero->visible(); }
    bool hd_shown() const { return _hd_on; }
    bool layered() const { return _layered; }
    bool swinging() const { return _swing_tw && _swing_tw->is_valid(); }

    std::string held_tool;
    eng::Sprite* hero() const { return _hero; }
    eng::AnimatedSprite* hero_hd() const { return _hero_hd; }
    eng::Sprite* weapon() const { return _weapon; }
    const std::vector<eng::Sprite*>& layer_sprites() const { return _layers; }
    const std::array<HcMark*, 2>& marks() const { return _marks; }
    const std::string& shown_weapon() const { return _shown_weapon; }
    const std::string& swing_kind() const { return _swing_kind; }
    bool pack_tool() const { return _pack_tool; }
    const PlayerLook::Clocks& clocks() const { return _c; }
    eng::Vec2i shown_facing() const { return _facing; }

private:
    void _place_weapon();
    bool _hd_wanted();
    const eng::Json& _entry() const;
    const eng::Json& _items() const;
    void _set_alpha(float a);

    eng::Node2D& _avatar;
    eng::Node2D& _body;
    eng::Sprite& _plain;
    LookEnv _env;
    eng::Sprite* _hero = nullptr;
    eng::AnimatedSprite* _hero_hd = nullptr;
    std::vector<eng::Sprite*> _layers;
    std::vector<std::string> _layer_ids;
    eng::Sprite* _weapon = nullptr;
    std::array<HcMark*, 2> _marks{};

    std::string _shown_weapon = "-";
    bool _weapon_wanted = false;
    bool _pack_tool = false;
    int _weapon_frame = -1;
    eng::TweenRef _swing_tw;
    std::string _swing_kind = "attack";
    std::string _hero_kind;
    PlayerLook::Clocks _c;
    bool _dead = false;
    bool _hd_on = false;
    bool _layered = false;
    eng::Vec2i _facing{0, 1};
};
