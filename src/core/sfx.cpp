/*
 * Turns an event name into one sound and, on a mobile device, a vibration. play() looks the event
 * up in the sound table, hands its pattern to vibrate(), then picks one of its files at random,
 * loads it through the cache and starts it on the next pool player. vibrate() starts the first
 * pulse at once and queues the rest against a clock that only update() advances, so later pulses
 * need update() to keep being called.
 */
#include "core/sfx.hpp"

#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/settings.hpp"
#include "engine/audio/clip.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/vibrator.hpp"
#include "engine/util/files.hpp"
#include "engine/util/log.hpp"
#include "engine/util/strings.hpp"

Sfx::Sfx(const Data& data, const Settings& settings, eng::Mixer& mixer, std::string audio_dir,
         std::function<bool()> has_display)
    : _data(data),
      _settings(settings),
      _audio_dir(std::move(audio_dir)),
      _has_display(std::move(has_display)),
      _cache(std::make_unique<eng::AudioCache>()) {
    // The mixer's players are kept as raw pointers, so the mixer must outlive this object.
    for (auto& p : _players) p = &mixer.add_player(eng::Bus::effects);
    _rng.seed_from_clock();
}

Sfx::~Sfx() = default;

void Sfx::set_vibration(eng::Vibrator* vibrator, std::function<bool()> is_mobile) {
    _vibrator = vibrator;
    _is_mobile = std::move(is_mobile);
}

eng::AudioPlayer& Sfx::player(int i) { return *_players[size_t(std::clamp(i, 0, POOL - 1))]; }
const std::string& Sfx::player_file(int i) const { return _files[size_t(std::clamp(i, 0, POOL - 1))]; }

std::shared_ptr<const eng::AudioClip> Sfx::_load(const std::string& file) {
    const std::string path = eng::join_path(_audio_dir, file);
    const bool first = !_cache->has(path);
    auto clip = _cache->get(path);
    if (!clip && first) eng::log_warn(eng::strf("Sfx: cannot load sound '%s'", path.c_str()));
    return clip;
}

void Sfx::play(std::string_view event, bool buzz) {
    const eng::Json* entry = eng::jget(_data.sounds, event);
    std::vector<std::string> files;
    if (entry && entry->is_object())
        for (const auto& f : eng::jarr(*entry, "files"))
            if (f.is_string() && !f.get_ref<const std::string&>().empty()) files.push_back(f.get<std::string>());
    // An event without files is as good as missing: nothing sounds and nothing buzzes.
    if (files.empty()) {
        eng::log_warn(eng::strf("Sfx: no sound for event '%s'", std::string(event).c_str()));
        return;
    }
    // The pattern runs before the display check and the load, so a phone buzzes even when no clip
    // can be played.
    if (buzz)
        if (const eng::Json* pattern = eng::jget(*entry, "vibrate_ms")) vibrate(*pattern);
    if (!_has_display || !_has_display()) return;

    const std::string& file = files[size_t(_rng.index(int64_t(files.size())))];
    auto clip = _load(file);
    if (!clip) return;  // a missing file cuts off no other sound
    // Slots are taken in turn, 0 to 7 and then 0 again, so a ninth sound takes over the first
    // one's player even if that is still running.
    const int slot = _next;
    _next = (_next + 1) % POOL;
    eng::AudioPlayer& p = *_players[size_t(slot)];
    p.set_clip(clip);
    p.set_volume_db(volume_db(eng::jnum(*entry, "volume", 1.0), _settings.get(SettingKeys::SOUND)));
    p.set_pitch(float(pitch_for(*entry, _rng)));
    p.play();
    _files[size_t(slot)] = file;
}

void Sfx::footstep(std::string_view letter) { play("footstep_" + surface_of(_data.legend, letter)); }

std::string Sfx::surface_of(const eng::Json& legend, std::string_view letter) {
    const eng::Json* entry = eng::jget(legend, letter);
    const std::string s = entry ? eng::jstr(*entry, "surface", "") : "";
    return s.empty() ? "grass" : s;
}

double Sfx::pitch_for(const eng::Json& entry, eng::Rng& rng) {
    const double wobble = eng::jnum(entry, "pitch", PITCH_WOBBLE);
    // The negated test also catches NaN. A wobble of 0.06 gives 0.94 to 1.06; one of 1.5 could
    // draw a negative pitch, hence the floor.
    if (!(wobble > 0)) return 1.0;
    return std::max(MIN_PITCH, rng.randf_range(1.0 - wobble, 1.0 + wobble));
}

// Volume 1.0 at setting 80 gives level 0.8, about -1.9 dB. Silence is tested first because log10
// has no finite value at 0, and levels above 1 are capped at 0 dB.
float Sfx::volume_db(double volume, double setting) {
    const double level = volume * setting / 100.0;
    if (!(level > 0)) return -80.0f;
    return std::max(-80.0f, float(20.0 * std::log10(std::min(level, 1.0))));
}

std::string Sfx::press_event(std::string_view button_text) { return button_text == "Back" ? "ui_back" : "ui_select"; }

void Sfx::vibrate(const eng::Json& pattern) {
    if (!_vibrator || !_is_mobile || !_is_mobile()) return;
    if (!_settings.get(SettingKeys::VIBRATION)) return;
    const float strength = std::clamp(float(_settings.get(SettingKeys::VIBRATION_STRENGTH)) / 100.0f, 0.05f, 1.0f);
    std::vector<int> lengths;
    if (eng::is_number(pattern)) lengths.push_back(eng::as_int(pattern));
    else if (pattern.is_array())
        for (const auto& v : pattern)
            if (eng::is_number(v)) lengths.push_back(eng::as_int(v));

    // Only played pulses count towards the start of the next, so a skipped one adds no gap.
    bool first = true;
    int64_t offset_us = 0;
    for (int ms : lengths) {
        if (ms <= 0) continue;
        const float s = ms < SHORT_PULSE_MS ? 0.6f * strength : strength;
        if (first) _vibrator->pulse(ms, s);
        else _pending.push_back({_now_us + offset_us, ms, s});
        first = false;
        // For [40, 0, 60] the 40 starts now and the 60 is queued 130000 us later: 40 ms of pulse
        // plus the gap.
        offset_us += int64_t(ms) * 1000 + PULSE_GAP_US;
    }
    // update() takes due pulses from the front, so overlapping patterns must be merged by start
    // time.
    std::stable_sort(_pending.begin(), _pending.end(), [](const Pulse& a, const Pulse& b) { return a.at_us < b.at_us; });
}

void Sfx::update(double dt) {
    // A NaN, infinite or negative dt leaves the clock alone, and one step counts at most an hour,
    // which keeps llround in range.
    if (std::isfinite(dt) && dt > 0) _now_us += std::llround(std::min(dt, 3600.0) * 1e6);
    size_t due = 0;
    while (due < _pending.size() && _pending[due].at_us <= _now_us) ++due;
    if (due == 0) return;
    const std::vector<Pulse> fire(_pending.begin(), _pending.begin() + std::ptrdiff_t(due));
    _pending.erase(_pending.begin(), _pending.begin() + std::ptrdiff_t(due));
    for (const auto& p : fire)
        if (_vibrator) _vibrator->pulse(p.ms, p.strength);
}
