/*
 * Gives each player a voice that pulls frames from a decoder, resamples them and adds them into a
 * stereo buffer. Main-thread calls change voices under _lock, which render() also holds while it
 * mixes, on the device's callback or on demand. A voice that runs out queues its index and
 * generation, and update() later turns that into on_finished on the main thread. play() and stop()
 * raise the generation, so events from an earlier play are dropped.
 */
#include "engine/audio/mixer.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

constexpr int BUF_FRAMES = 2048;
constexpr float MIN_DB = -80.0f, MAX_DB = 24.0f;

float clean_db(float db) { return std::isfinite(db) ? std::clamp(db, MIN_DB, MAX_DB) : MIN_DB; }

// SDL's disk driver (SDL_AUDIODRIVER=disk: a run's sound as a raw file) writes sdlaudio.raw into
// the working folder unless SDL_DISKAUDIOFILE names another; a run from the repo root once left
// one there. Unnamed, the file goes to the temp folder.
void disk_audio_to_temp() {
    if (std::getenv("SDL_DISKAUDIOFILE")) return;
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (!ec) setenv("SDL_DISKAUDIOFILE", (tmp / "quarrow-sdlaudio.raw").c_str(), 0);
}

// ALSA writes several lines of its own to stderr when the machine has no sound card; the caller
// says it in one. SDL opens the same library, so a quiet handler set here is the one it meets.
extern "C" void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

void quieten_alsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_NOW);
    if (!lib) return;  // kept open: the handler must outlive SDL's use of the library
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&quiet_alsa);
}

}  // namespace

float db_to_gain(float db) {
    db = clean_db(db);
    // -20 dB gives 0.1. The floor returns exactly 0, where the formula would leave 0.0001.
    return db <= MIN_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float gain_to_db(float gain) {
    if (!(gain > 0.0f)) return MIN_DB;
    return clean_db(20.0f * std::log10(gain));
}

// --- AudioPlayer ---------------------------------------------------------------------------

void AudioPlayer::set_clip(ClipPtr clip) {
    stop();
    _clip = std::move(clip);
}

void AudioPlayer::play(double from_s) {
    // Opening and skipping happen before the lock is taken, so slow decoding does not hold up the
    // audio callback.
    std::unique_ptr<Decoder> dec = _clip ? _clip->open() : nullptr;
    int64_t skip = 0;
    if (dec && std::isfinite(from_s) && from_s > 0) {
        skip = std::min<int64_t>(int64_t(from_s * _clip->rate()), _clip->frames());
        // A Decoder can only read forward or rewind, so a start offset is decoded and thrown away.
        // At 44100 Hz, 1.5 s is 66150 frames: 64 reads of 1024 and one of 614 when each read is
        // filled.
        std::vector<float> sink(1024 * size_t(_clip->channels()));
        for (int64_t left = skip; left > 0;) {
            const int n = dec->read(sink.data(), int(std::min<int64_t>(left, 1024)));
            if (n <= 0) break;
            left -= n;
        }
    }
    std::unique_ptr<Decoder> old;
    {
        std::lock_guard<std::mutex> g(_mixer->_lock);
        Mixer::Voice& v = _mixer->_voices[_index];
        old = std::move(v.dec);
        ++v.generation;
        v.have = 0;
        v.pos = 0;
        v.played = double(skip);
        v.ended = false;
        v.playing = dec != nullptr;
        if (dec) {
            v.dec = std::move(dec);
            v.rate = _clip->rate();
            v.channels = _clip->channels();
            v.frames = _clip->frames();
            v.buf.assign(size_t(BUF_FRAMES) * size_t(v.channels), 0.0f);
        }
        v.loop = _loop;
        v.pitch = _pitch;
        v.gain = db_to_gain(_volume_db);
        v.last_gain = -1.0f;  // a new play starts at its level, with no glide
    }
}

void AudioPlayer::stop() {
    // Locals are destroyed in reverse order: the lock goes first, then the decoder, so freeing it
    // does not stall mixing. played is left alone, so position_s() still tells where the sound
    // stopped.
    std::unique_ptr<Decoder> old;
    std::lock_guard<std::mutex> g(_mixer->_lock);
    Mixer::Voice& v = _mixer->_voices[_index];
    old = std::move(v.dec);
    v.playing = false;
    ++v.generation;
}

bool AudioPlayer::playing() const {
    std::lock_guard<std::mutex> g(_mixer->_lock);
    return _mixer->_voices[_index].playing;
}

double AudioPlayer::position_s() const {
    std::lock_guard<std::mutex> g(_mixer->_lock);
    const Mixer::Voice& v = _mixer->_voices[_index];
    if (v.rate <= 0) return 0.0;
    double p = v.played;
    // played keeps growing across loops: 120000 frames played of a 48000-frame clip at 48 kHz
    // gives 24000, or 0.5 s.
    if (v.loop && v.frames > 0) p = std::fmod(p, double(v.frames));
    return p / v.rate;
}

void AudioPlayer::set_loop(bool loop) {
    _loop = loop;
    std::lock_guard<std::mutex> g(_mixer->_lock);
    _mixer->_voices[_index].loop = loop;
}

// During a fade the next update() overwrites this value, since the fade computes from its own
// start and end.
void AudioPlayer::set_volume_db(float db) {
    _volume_db = clean_db(db);
    std::lock_guard<std::mutex> g(_mixer->_lock);
    _mixer->_voices[_index].gain = db_to_gain(_volume_db);
}

void AudioPlayer::set_pitch(float pitch) {
    // The lower bound keeps the step through the source above zero; at zero a voice would repeat
    // one frame and never finish.
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f;
    std::lock_guard<std::mutex> g(_mixer->_lock);
    _mixer->_voices[_index].pitch = _pitch;
}

void AudioPlayer::fade_to(float db, double seconds, std::function<void()> done) {
    // Dropping the old fade also drops its done callback without running it.
    _fade = Fade{};
    db = clean_db(db);
    if (!std::isfinite(seconds) || seconds <= 0) {
        set_volume_db(db);
        if (done) done();
        return;
    }
    _fade.active = true;
    _fade.from = _volume_db;
    _fade.to = db;
    _fade.length = seconds;
    _fade.done = std::move(done);
}

// The volume stays where the last update() left it, and done is not called.
void AudioPlayer::stop_fade() { _fade = Fade{}; }

// --- Mixer ---------------------------------------------------------------------------------

Mixer::Mixer(int rate) : _rate(std::clamp(rate, 8000, 192000)) {
    // channel() finds these two by position, so music must be added first and ambient second.
    add_player(Bus::music).set_loop(true);
    add_player(Bus::ambient).set_loop(true);
}

Mixer::~Mixer() { close_device(); }

bool Mixer::open_device() {
    if (_device) return true;
    disk_audio_to_temp();
    quieten_alsa();
    // _audio_inited records that this mixer started the subsystem; only then does it shut it down.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            _why = SDL_GetError();
            return false;
        }
        _audio_inited = true;
    }
    SDL_AudioSpec want{};
    want.freq = _rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the device's own format, so the callback gets
    // stereo floats at _rate.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        _why = SDL_GetError();
        if (_audio_inited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audio_inited = false;
        return false;
    }
    _why.clear();
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void Mixer::close_device() {
    if (_device) SDL_CloseAudioDevice(_device);  // waits for the callback to return
    _device = 0;
    if (_audio_inited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audio_inited = false;
}

void Mixer::callback(void* self, Uint8* stream, int len) {
    static_cast<Mixer*>(self)->render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

AudioPlayer& Mixer::add_player(Bus bus) {
    // Growing _voices may move its elements, so the callback must not be walking it. Players reach
    // their voice by index, which stays valid.
    std::lock_guard<std::mutex> g(_lock);
    const int index = int(_players.size());
    _players.push_back(std::unique_ptr<AudioPlayer>(new AudioPlayer(this, bus, index)));
    _voices.emplace_back();
    _voices.back().bus = bus;
    return *_players.back();
}

void Mixer::set_bus_db(Bus bus, float db) {
    std::lock_guard<std::mutex> g(_lock);
    _bus_db[size_t(bus)] = clean_db(db);
}

float Mixer::bus_db(Bus bus) const {
    std::lock_guard<std::mutex> g(_lock);
    return _bus_db[size_t(bus)];
}

// Makes sure the frame under pos and the one after it are in the buffer, unless the clip ended.
bool Mixer::refill(Voice& v) {
    // Interpolation needs two frames. With have 2048 and pos 2047.5, 2047 frames are dropped, the
    // last one moves to the front, pos becomes 0.5 and up to 2047 new frames follow. At high pitch
    // pos can lie beyond have; the overshoot is kept and the loop reads on.
    while (int64_t(v.pos) + 1 >= v.have && !v.ended) {
        const int drop = int(std::min<int64_t>(int64_t(v.pos), v.have));
        if (drop > 0) {
            std::memmove(v.buf.data(), v.buf.data() + size_t(drop) * size_t(v.channels),
                         sizeof(float) * size_t(v.have - drop) * size_t(v.channels));
            v.have -= drop;
            v.pos -= drop;
        }
        const int room = BUF_FRAMES - v.have;
        int n = v.dec->read(v.buf.data() + size_t(v.have) * size_t(v.channels), room);
        // The rewound frames land right after the clip's last ones, so interpolation runs across
        // the seam without a gap. If the second read also gives nothing, the voice ends.
        if (n == 0 && v.loop && v.frames > 0) {
            v.dec->rewind();
            n = v.dec->read(v.buf.data() + size_t(v.have) * size_t(v.channels), room);
        }
        if (n <= 0) v.ended = true;
        else v.have += n;
    }
    return int64_t(v.pos) < v.have;
}

void Mixer::mix_voice(Voice& v, int index, float* out, int frames, float gain) {
    // Source frames per output frame: 44100 Hz into 48000 Hz at pitch 1 is 0.91875.
    const double step = double(v.rate) / double(_rate) * double(v.pitch);
    const float g0 = v.last_gain < 0.0f ? gain : v.last_gain, g1 = gain;
    const int ch = v.channels;
    for (int f = 0; f < frames; ++f) {
        if (!refill(v)) {
            v.playing = false;
            v.dec.reset();
            // The event is only queued, as this may be the audio thread with _lock held; update()
            // runs the callback.
            _finished.emplace_back(index, v.generation);
            break;
        }
        const int i = int(v.pos);
        const float frac = float(v.pos - i);
        const bool next = i + 1 < v.have;
        // Volume changes glide over one buffer instead of stepping.
        const float g = g0 + (g1 - g0) * (float(f) / float(frames));
        const float* a = &v.buf[size_t(i) * size_t(ch)];
        const float* b = next ? a + ch : a;
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
        out[2 * f] += l * g;
        out[2 * f + 1] += r * g;
        v.pos += step;
        v.played += step;
    }
    v.last_gain = g1;
}

void Mixer::render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> g(_lock);
    const float master = db_to_gain(_bus_db[size_t(Bus::master)]);
    for (size_t i = 0; i < _voices.size(); ++i) {
        Voice& v = _voices[i];
        if (!v.playing || !v.dec) continue;
        const float gain = v.gain * master * db_to_gain(_bus_db[size_t(v.bus)]);
        mix_voice(v, int(i), out, frames, gain);
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<float> Mixer::render(int frames) {
    std::vector<float> out(size_t(std::max(0, frames)) * 2);
    render(out.data(), std::max(0, frames));
    return out;
}

void Mixer::update(double dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (_null_advance && !_device && dt > 0) {
        // Fractions of a frame carry over, so rounding does not make the clock drift: 0.0125 s at
        // 44100 Hz is 551.25 frames, so 551 are mixed and 0.25 waits. A step over one second
        // counts as one.
        _null_carry += std::min(dt, 1.0) * _rate;
        const int n = int(_null_carry);
        _null_carry -= n;
        _scratch.resize(size_t(n) * 2);
        render(_scratch.data(), n);
    }
    // Index loops: a callback may add players.
    for (size_t i = 0; i < _players.size(); ++i) {
        AudioPlayer& p = *_players[i];
        if (!p._fade.active) continue;
        p._fade.time += dt;
        const double t = std::min(1.0, p._fade.time / p._fade.length);
        p.set_volume_db(p._fade.from + float((p._fade.to - p._fade.from) * t));
        if (t >= 1.0) {
            // The fade is cleared before done runs, so a new fade that done starts on this player
            // is not wiped.
            auto done = std::move(p._fade.done);
            p._fade = AudioPlayer::Fade{};
            if (done) done();
        }
    }
    std::vector<std::pair<int, uint64_t>> finished;
    {
        // The queue is emptied in one swap and the lock released, because callbacks may call
        // play(), which locks again, and std::mutex is not recursive.
        std::lock_guard<std::mutex> g(_lock);
        finished.swap(_finished);
    }
    for (const auto& [index, generation] : finished) {
        AudioPlayer& p = *_players[size_t(index)];
        bool current;
        {
            std::lock_guard<std::mutex> g(_lock);
            // An earlier callback in this loop may have restarted or stopped this player; its
            // generation then differs and the event is dropped.
            current = _voices[size_t(index)].generation == generation && !_voices[size_t(index)].playing;
        }
        if (current && p.on_finished) p.on_finished();
    }
}

}  // namespace eng
