#pragma once
// Ambient life: plants sway in gusts that sweep the map from west to east and now and then shed
// a leaf, lamps and glowing props shine at night, fires flicker, the player carries a warm light
// after dark and wild monsters near the player a light in their level tag's colour. It only
// changes how things are drawn, and only with effects on, a display and a map.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map_loader.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/scene/effects.hpp"
#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

class Fx;
class ObjectSprite;
class Settings;

// What ambient life reads of the world; the defaults are a world without a map.
class AmbientWorld {
public:
    virtual ~AmbientWorld() = default;
    virtual bool has_map() const { return false; }
    virtual int map_width_px() const { return 0; }
    // The object sprite of every cell that has one.
    virtual const CellMap<ObjectSprite*>* props() const { return nullptr; }
    virtual const eng::Json& legend() const { return eng::empty_object(); }
    virtual const eng::Json& feel() const { return eng::empty_object(); }
    // The day clock's darkness for this map, before any clamping.
    virtual double darkness() const { return 0; }
    virtual eng::Node2D* avatar() const { return nullptr; }
    virtual Fx* fx_part() const { return nullptr; }
    // A picture below the game root; null when missing.
    virtual eng::TextureRef picture(const std::string&) const { return nullptr; }
    // The wild monsters; false without that part.
    virtual bool has_wild() const { return false; }
    virtual size_t wild_count() const { return 0; }
    virtual eng::Node2D* wild_sprite(size_t) const { return nullptr; }  // none once gone
    virtual eng::Color wild_tag_color(size_t) const { return eng::Color::white(); }
};

class Ambient : public eng::Node {
public:
    static constexpr const char* NAME = "Ambient";
    static constexpr const char* GLOW = "Glow";
    static constexpr const char* SHINE = "Shine";
    static constexpr const char* LIGHT_SHEET = "assets/sprites/env/crawler/light.png";
    static constexpr int LIGHT_CUT = 160;
    static constexpr int MONSTER_LIGHT_TILES = 9;
    static constexpr float SWAY_LIFT = 8.f;

    // What a prop's letter makes of it.
    enum Kind : int8_t { NONE, SWAY, SWAY_GLOW, LAMP, GLOW_PROP, FIRE };

    struct Env {
        const Settings* settings = nullptr;  // none: effects on
        bool display = true;
        AmbientWorld* world = nullptr;
    };

    explicit Ambient(Env env);

    // The wind at a horizontal position and ambient time, 0.25 (calm) to 1 (full gust).
    static float wind_at(float x, double t, float map_width_px, double gust_s);
    static Kind kind_of(std::string_view letter, const eng::Json& legend);
    // The glow colour of a letter; false for none.
    static bool glow_color(std::string_view letter, eng::Color& out);

    bool works() const;
    void step(double dt);
    void process(double dt) override { step(dt); }

    void _adopt(ObjectSprite& s);
    eng::PointLight* _light(eng::Node2D& s);
    eng::PointLight* _shine(eng::Node2D& s, eng::Color color);
    void _night_lights(float dark);

    double t = 0;
    eng::Rng rng;
    eng::PointLight* player_light() const;

private:
    void _sway(ObjectSprite& s, Cell c, double dt, float w, float sway, float speed, float leaf_chance);
    eng::TextureRef _glow_texture();

    Env _env;
    eng::PointLight* _player_light = nullptr;
    eng::Life _player_light_life;
};
