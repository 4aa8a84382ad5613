#pragma once
// Background music and the ambient loop of a place, on the mixer's two streamed channels: fades
// between tracks, playlists with random pauses, and the player's volume settings. Runs on while
// the game is paused (its update and the mixer's are called by the app loop, never a node).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.hpp"
#include "engine/util/rng.hpp"
#include "engine/util/signal.hpp"

namespace eng {
class Mixer;
class AudioPlayer;
class AudioCache;
class AudioClip;
}  // namespace eng
class Data;
class Settings;

class Music {
public:
    static constexpr float QUIET_DB = -40.0f;  // where a fade out ends and a fade in starts
    static constexpr double FADE_S = 1.2;
    static constexpr double BASE = 0.6;
    static constexpr double GAP_LO = 25, GAP_HI = 70;

    struct Tracks {
        std::string music, ambient;
        std::vector<std::string> playlist;
    };

    // music_dir holds the files of the music table. Without a display streams are only set.
    Music(const Data& data, Settings& settings, eng::Mixer& mixer, std::string music_dir,
          std::function<bool()> has_display);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // A map id, or "title" for the main menu.
    void play_for(std::string_view place);
    // Once a frame, paused or not: the pause between playlist tracks.
    void update(double dt);

    // The place's row (else "default"); the first playlist entry stands in `music`.
    static Tracks tracks_for(std::string_view place, const eng::Json& table);
    // Another entry than last when there is one, picked by n; "" for an empty list.
    static std::string next_track(const std::vector<std::string>& list, std::string_view last, int64_t n);
    static float db_for(double setting, double base);
    // The shortest and longest pause, ordered and at least 0.
    static std::pair<double, double> gap_range(const eng::Json& table);
    float music_db() const;
    float ambient_db() const;

    const std::string& music_file() const { return _music.file; }
    const std::string& ambient_file() const { return _ambient.file; }
    const std::vector<std::string>& playlist() const { return _playlist; }
    double gap_left() const { return _gap; }  // negative when no pause runs
    eng::Rng& rng() { return _rng; }

private:
    struct Chan {
        eng::AudioPlayer* player = nullptr;
        std::string file;
        bool music = true;
    };
    void _switch(Chan& ch, const std::string& file);
    void _refresh(Chan& ch);
    float _target(const Chan& ch) const { return ch.music ? music_db() : ambient_db(); }
    bool _in_a_playlist(const std::string& file) const;
    std::shared_ptr<const eng::AudioClip> _load(const std::string& file);

    const Data& _data;
    Settings& _settings;
    std::string _dir;
    std::function<bool()> _has_display;
    std::unique_ptr<eng::AudioCache> _cache;
    Chan _music, _ambient;
    std::vector<std::string> _playlist;
    double _gap = -1;
    eng::Rng _rng;
    eng::Connection _settings_link;
};
