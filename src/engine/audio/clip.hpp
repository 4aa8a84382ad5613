#pragma once
// Sounds and streams. A sound is decoded once into float samples; a stream keeps its Ogg Vorbis
// bytes and is decoded as it plays (a long track decoded whole would cost tens of megabytes).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Reads interleaved float frames from a clip, from the start.
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int read(float* out, int frames) = 0;  // frames read; 0 at the end
    virtual void rewind() = 0;
};

// The longest sound decoded whole: five minutes at 48 kHz. Longer audio plays as a stream.
constexpr int64_t MAX_SOUND_FRAMES = 48000 * 60 * 5;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // WAV or Ogg Vorbis, told apart by their first bytes, and nothing else. With stream, Vorbis
    // data stays encoded. A WAV whose chunks claim more bytes than the file holds is refused.
    static std::shared_ptr<const AudioClip> load(const std::string& path, bool stream = false,
                                                 std::string* why = nullptr);
    static std::shared_ptr<const AudioClip> from_memory(std::string bytes, bool stream = false,
                                                        std::string* why = nullptr);
    // Interleaved samples in -1..1; 1 or 2 channels.
    static std::shared_ptr<const AudioClip> from_samples(int rate, int channels, std::vector<float> samples);

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    int64_t frames() const { return _frames; }
    double length_s() const { return _rate > 0 ? double(_frames) / _rate : 0.0; }
    bool streamed() const { return !_encoded.empty(); }
    const std::vector<float>& samples() const { return _samples; }  // empty for a stream

    std::unique_ptr<Decoder> open() const;

    AudioClip() = default;

private:
    int _rate = 0, _channels = 0;
    int64_t _frames = 0;
    std::vector<float> _samples;
    std::string _encoded;  // Ogg Vorbis bytes of a stream
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Each file loaded once per run; a file that fails to load is remembered as nothing.
class AudioCache {
public:
    ClipPtr get(const std::string& path, bool stream = false);
    bool has(const std::string& path, bool stream = false) const { return _clips.count(key(path, stream)) > 0; }
    void clear() { _clips.clear(); }

private:
    static std::string key(const std::string& path, bool stream) { return stream ? path + "\n" : path; }
    std::map<std::string, ClipPtr> _clips;
};

}  // namespace eng
