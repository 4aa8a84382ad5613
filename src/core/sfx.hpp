#pragma once
// Short sound effects by event name over a pool of effect players, footsteps by the ground's
// surface, and vibration patterns on phones. Keeps working while the game is paused.
#include "core/sound_sink.hpp"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"

namespace eng {
class Mixer;
class AudioPlayer;
class AudioCache;
class AudioClip;
class Vibrator;
class Node;
}  // namespace eng
class Data;
class Settings;

class Sfx final : public SoundSink {
public:
    static constexpr int POOL = 8;
    static constexpr double PITCH_WOBBLE = 0.06;
    static constexpr double MIN_PITCH = 0.1;       // a resampler cannot play at 0 or below
    static constexpr int64_t PULSE_GAP_US = 90000;  // pause between two pulses of a pattern
    static constexpr int SHORT_PULSE_MS = 15;      // shorter pulses buzz at 0.6 of the strength

    // audio_dir holds the files the sound table names. Without a display, play() stops after
    // the vibration.
    Sfx(const Data& data, const Settings& settings, eng::Mixer& mixer, std::string audio_dir,
        std::function<bool()> has_display);
    ~Sfx();
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // Phones and tablets only (never a desktop, pads included).
    void set_vibration(eng::Vibrator* vibrator, std::function<bool()> is_mobile);

    void play(std::string_view event, bool buzz = true) override;
    // "footstep_" + the surface of a map letter.
    void footstep(std::string_view letter);
    // A number (one pulse of its whole part) or a list of pulse lengths in ms; others skipped.
    void vibrate(const eng::Json& pattern);
    // Once a frame from the app loop, paused or not: starts the pulses that are due.
    void update(double dt);

    static std::string surface_of(const eng::Json& legend, std::string_view letter);
    static double pitch_for(const eng::Json& entry, eng::Rng& rng);
    static float volume_db(double volume, double setting);
    // What a pressed button plays, read at the moment of the press.
    static std::string press_event(std::string_view button_text);

    // Gives every button below the root that is not hooked yet "ui_move" on focus and
    // press_event(its text at that moment) on press; the connections belong to the button.
    void hook_buttons(eng::Node& root);
    static constexpr const char* HOOKED = "sfx_hooked";

    eng::Rng& rng() { return _rng; }
    eng::AudioPlayer& player(int i);
    const std::string& player_file(int i) const;  // the file a pool player last took
    int next_player() const { return _next; }
    size_t pending_pulses() const { return _pending.size(); }

private:
    struct Pulse {
        int64_t at_us;
        int ms;
        float strength;
    };
    // From the cache; a failed load is cached too and logged the first time.
    std::shared_ptr<const eng::AudioClip> _load(const std::string& file);

    const Data& _data;
    const Settings& _settings;
    std::string _audio_dir;
    std::function<bool()> _has_display, _is_mobile;
    eng::Vibrator* _vibrator = nullptr;
    std::array<eng::AudioPlayer*, POOL> _players{};
    std::array<std::string, POOL> _files;
    std::unique_ptr<eng::AudioCache> _cache;
    int _next = 0;
    eng::Rng _rng;
    // Button slots hold a weak handle to this, so a button that outlives the service stays quiet.
    std::shared_ptr<char> _life = std::make_shared<char>();
    int64_t _now_us = 0;
    std::vector<Pulse> _pending;  // in start order
};
