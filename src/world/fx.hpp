#pragma once
// The world's short visual effects, asked for by every other part: bursts, hit reactions,
// slashes, sprite sheets, camera kicks, leaves, shakes, nudges, lunges, floating texts, the
// screen flash, pops, sinking fades, thrown arcs, dust, and an item's typical colour. Every
// effect is optional: with the `effects` setting off, without a display, or without an object,
// nothing is added; callers never depend on one having happened.
#include <array>
#include <string>
#include <unordered_map>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/tween.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "world/ports/fx_port.hpp"

class Art;
class Settings;
namespace eng {
class Control;
class Particles;
}

// The pictures the effects read: sheets by path and item icons' pixels.
class FxArt {
public:
    virtual ~FxArt() = default;
    // A picture below the game root; null when it does not exist.
    virtual eng::TextureRef picture(const std::string& path) = 0;
    // The pixels of an item's icon; empty for none.
    virtual eng::Image item_icon(const std::string& item_id) = 0;
};

class ArtFx : public FxArt {
public:
    explicit ArtFx(Art& art) : _art(art) {}
    eng::TextureRef picture(const std::string& path) override;
    eng::Image item_icon(const std::string& item_id) override;

private:
    Art& _art;
};

// An object whose box can be blocked (the avatar): a nudge into a wall does nothing.
class Blocking {
public:
    virtual ~Blocking() = default;
    virtual bool _blocked(eng::Vec2 p) const = 0;
};

class Fx : public eng::Node2D, public FxPort {
public:
    static constexpr const char* NAME = "Fx";
    static constexpr const char* SLASH_PNG = "assets/sprites/fx/slash.png";
    static constexpr int FLASH_LAYER = 90;
    static constexpr int EFFECT_Z = 30;

    struct Env {
        const Settings* settings = nullptr;  // none: effects on
        bool display = true;
        const eng::Json* feel = nullptr;     // read afresh at each call
        const eng::Json* items = nullptr;    // the item table, for item_color
        FxArt* art = nullptr;                // none: no pictures
    };

    explicit Fx(Env env);

    // The setting alone; callers ask it before effects of their own.
    bool enabled() const;
    // Effects are drawn: the setting and a display.
    bool on() const { return _env.display && enabled(); }

    void burst(eng::Vec2 pos, eng::Color color, int amount = 10);
    void hit(eng::Node2D* obj, eng::Vec2 from, int damage, bool big);
    void slash(eng::Vec2 pos, eng::Vec2 from, bool big);
    // Plays a sheet of `frames` frames side by side; the sprite, or none when skipped. A looping
    // one runs until its caller frees it.
    eng::Sprite* sheet(const std::string& path, int frames, eng::Vec2 pos, double seconds, bool loop = false);
    void camera_kick(eng::Camera2D* camera, float px);
    void leaf(eng::Vec2 pos);
    void shake(eng::Node2D* obj, float px, double seconds);
    void nudge(eng::Node2D* obj, eng::Vec2 toward);
    void float_text(eng::Vec2 pos, const std::string& text, eng::Color color, int size = 10);
    void hit_number(eng::Vec2 pos, int damage, bool big);
    void flash(eng::Color color);
    void lunge(eng::Node2D* obj, eng::Vec2 toward, float px, float slow = 1.f);
    void lunge(eng::Control* control, eng::Vec2 toward, float px, float slow = 1.f);
    void pop(eng::Node2D* obj, float factor = 1.2f);
    void sink_fade(eng::Node2D* obj, float px = 6.f);
    void arc(const eng::TextureRef& picture, eng::Vec2 from, eng::Vec2 to, double seconds, eng::Node* parent = nullptr);
    void scuff(eng::Vec2 pos, eng::Color color) override;
    // FxPort: the gathering's texts and bursts; empty hooks while effects are not drawn.
    const FxHooks& fx() const override;
    // Works with effects off too; cached for the life of the service.
    eng::Color item_color(const std::string& item_id);

    eng::Rng rng;
    eng::ColorRect* flash_rect() const { return _flash; }
    // The home a moving effect remembered on the object; none when none runs.
    enum Kind { HIT, NUDGE, LUNGE, KINDS };
    const eng::Vec2* home_of(const eng::Node* obj, Kind k) const;

    void enter_tree() override;

private:
    struct Marks {
        eng::Life life;
        std::array<eng::Vec2, KINDS> home{};
        std::array<bool, KINDS> has_home{};
        std::array<eng::TweenRef, KINDS> tween{};
        eng::TweenRef flash_tw;  // the hit's flash, beside its knock-back
        eng::Color modulate;     // what the hit found on the object
    };
    Marks& _marks(eng::Node2D* obj);
    eng::Vec2 _start_home(eng::Node2D* obj, Kind k);
    double _feel(const char* key, double def) const;
    eng::Vec2 _here(const eng::Node2D* obj) const;
    eng::Particles* _emitter(eng::Vec2 pos, eng::Color color, int amount);

    Env _env;
    FxHooks _hooks;
    eng::ColorRect* _flash = nullptr;
    std::unordered_map<const eng::Node*, Marks> _marks_of;
    std::unordered_map<std::string, eng::Color> _colors;
};
