/*
 * Maps a place to one music file and one ambient file and moves two channels between files with
 * fades. play_for looks up the row and passes both files to _switch, which leaves a track that is
 * already running alone. When a playlist track ends, the player's callback only draws a pause into
 * _gap; update counts it down and starts the next track. _gap and _playlist are the state shared
 * by these paths, and a negative _gap means nothing is waiting.
 */
#include "core/music.hpp"

#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/settings.hpp"
#include "engine/audio/clip.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/util/files.hpp"

using eng::Json;

namespace {

// Skips entries that are no text or are empty, so a playlist of only bad entries comes out empty
// and tracks_for falls back to the row's "music".
std::vector<std::string> texts_of(const Json& list) {
    std::vector<std::string> out;
    if (!list.is_array()) return out;
    for (const Json& e : list)
        if (e.is_string() && !e.get_ref<const std::string&>().empty()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace

Music::Music(const Data& data, Settings& settings, eng::Mixer& mixer, std::string music_dir,
             std::function<bool()> has_display)
    : _data(data),
      _settings(settings),
      _dir(std::move(music_dir)),
      _has_display(std::move(has_display)),
      _cache(std::make_unique<eng::AudioCache>()) {
    _music.player = &mixer.music();
    _ambient.player = &mixer.ambient();
    _ambient.music = false;
    _rng.seed_from_clock();
    _music.player->set_volume_db(music_db());
    _ambient.player->set_volume_db(ambient_db());
    _music.player->on_finished = [this] {
        if (!_playlist.empty()) {
            const auto [lo, hi] = gap_range(_data.music);
            _gap = _rng.randf_range(lo, hi);
        }
    };
    _settings_link = _settings.changed.connect([this](const std::string& key, const SettingValue&) {
        if (key == SettingKeys::MUSIC.name) _refresh(_music);
        else if (key == SettingKeys::AMBIENT.name) _refresh(_ambient);
    });
}

// Two kinds of callback hold this object: the end step of a fade begun in _switch, and on_finished
// from the constructor.
Music::~Music() {
    // The mixer outlives this service: nothing of it may call back into a dead one.
    for (Chan* ch : {&_music, &_ambient}) ch->player->stop_fade();
    _music.player->on_finished = nullptr;
}

// "default" stands in for a missing row only. A row that is there but is no object gives empty
// tracks, which means silence.
Music::Tracks Music::tracks_for(std::string_view place, const Json& table) {
    const Json* row = eng::jget(table, place);
    if (!row) row = eng::jget(table, "default");
    Tracks t;
    if (!row || !row->is_object()) return t;
    t.playlist = texts_of(eng::jarr(*row, "playlist"));
    t.music = t.playlist.empty() ? eng::jstr(*row, "music") : t.playlist.front();
    t.ambient = eng::jstr(*row, "ambient");
    return t;
}

std::string Music::next_track(const std::vector<std::string>& list, std::string_view last, int64_t n) {
    if (list.empty()) return "";
    if (list.size() == 1) return list.front();
    std::vector<const std::string*> other;
    for (const std::string& f : list)
        if (f != last) other.push_back(&f);
    // A list naming only the last track still plays something.
    if (other.empty())
        for (const std::string& f : list) other.push_back(&f);
    // The double remainder keeps the index in range for a negative n too: with 3 candidates, n =
    // -1 gives -1, then 2, then 2.
    const int64_t count = int64_t(other.size());
    return *other[size_t(((n % count) + count) % count)];
}

// Setting 50 with base 0.6 is level 0.3, about -10.5 dB. Level 0 has no finite logarithm, so it is
// answered with the -80 floor.
float Music::db_for(double setting, double base) {
    const double level = std::clamp(base * setting / 100.0, 0.0, 1.0);
    if (!(level > 0)) return -80.0f;
    return std::max(-80.0f, float(20.0 * std::log10(level)));
}

std::pair<double, double> Music::gap_range(const Json& table) {
    const Json* g = eng::jget(table, "gap_s");
    if (!g || !g->is_array() || g->size() != 2 || !eng::is_number((*g)[0]) || !eng::is_number((*g)[1]))
        return {GAP_LO, GAP_HI};
    double lo = (*g)[0].get<double>(), hi = (*g)[1].get<double>();
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {GAP_LO, GAP_HI};
    // Swapping comes before the cut at 0, so [30, -5] becomes 0 to 30.
    if (lo > hi) std::swap(lo, hi);
    return {std::max(0.0, lo), std::max(0.0, hi)};
}

float Music::music_db() const { return db_for(_settings.get(SettingKeys::MUSIC), BASE); }
float Music::ambient_db() const { return db_for(_settings.get(SettingKeys::AMBIENT), BASE); }

// Two places with the same playlist share it without a break: the track, or the pause between
// tracks, just goes on. Only a changed playlist draws a new first track.
void Music::play_for(std::string_view place) {
    Tracks t = tracks_for(place, _data.music);
    if (t.playlist != _playlist) {
        _playlist = std::move(t.playlist);
        // A pause left from the old playlist would otherwise run out in update and replace the
        // track chosen here.
        _gap = -1;
        const std::string file = _playlist.empty() ? t.music : _playlist[size_t(_rng.index(int64_t(_playlist.size())))];
        _switch(_music, file);
    } else if (_playlist.empty()) {
        _switch(_music, t.music);
    }
    _switch(_ambient, t.ambient);
}

void Music::update(double dt) {
    if (_gap < 0) return;
    if (std::isfinite(dt) && dt > 0) _gap -= dt;
    if (_gap > 0) return;
    _gap = -1;
    // Dropping one bit makes the 64-bit draw fit int64_t without turning negative.
    const int64_t n = int64_t(_rng.next_u64() >> 1);
    _switch(_music, next_track(_playlist, _music.file, n));
}

bool Music::_in_a_playlist(const std::string& file) const {
    if (!_data.music.is_object()) return false;
    for (const auto& row : _data.music)
        for (const Json& e : eng::jarr(row, "playlist"))
            if (e.is_string() && e.get_ref<const std::string&>() == file) return true;
    return false;
}

std::shared_ptr<const eng::AudioClip> Music::_load(const std::string& file) {
    if (file.empty()) return nullptr;
    return _cache->get(eng::join_path(_dir, file), true);
}

void Music::_refresh(Chan& ch) {
    // A fading channel keeps its fade; the fade's end sets the level then in force.
    if (!ch.player->fading()) ch.player->set_volume_db(_target(ch));
}

void Music::_switch(Chan& ch, const std::string& file) {
    eng::AudioPlayer& p = *ch.player;
    // The same file is started again only when it has stopped, which is how a playlist of one
    // track repeats after its pause.
    if (file == ch.file && (p.playing() || file.empty())) {
        _refresh(ch);
        return;
    }
    ch.file = file;
    std::shared_ptr<const eng::AudioClip> clip = _load(file);
    const bool loop = !_in_a_playlist(file);
    if (!_has_display || !_has_display()) {
        p.stop_fade();
        p.set_clip(clip);
        p.set_loop(loop);
        p.set_volume_db(_target(ch));
        return;
    }
    p.stop_fade();
    // Runs at once or when the old track has faded out, so it owns the clip by value. With no clip
    // it stops after clearing the channel. The last step asks for the target again because
    // _refresh skips a volume change made during the fade.
    auto start = [this, &ch, clip, loop] {
        eng::AudioPlayer& q = *ch.player;
        q.stop();
        q.set_clip(clip);
        q.set_loop(loop);
        if (!clip) return;
        q.set_volume_db(QUIET_DB);
        q.play();
        q.fade_to(_target(ch), FADE_S, [this, &ch] { ch.player->set_volume_db(_target(ch)); });
    };
    if (p.playing()) p.fade_to(QUIET_DB, FADE_S, std::move(start));
    else start();
}
