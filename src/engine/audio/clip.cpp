/*
 * Turns WAV and Ogg Vorbis bytes into clips of one or two channels and hands out decoders that
 * read them as interleaved floats. The leading bytes choose the format, not the file name. A
 * streamed Ogg clip keeps its encoded bytes and is decoded while it plays; other sounds are
 * decoded whole up front and pass through from_samples, which enforces the sample range. Decoders
 * share ownership of their clip, and each has its own position, so one clip can play several times
 * at once.
 */
#include "engine/audio/clip.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/util/files.hpp"

namespace eng {

namespace {

void set_why(std::string* why, const std::string& text) {
    if (why) *why = text;
}

class PcmDecoder final : public Decoder {
public:
    explicit PcmDecoder(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)) {}
    int read(float* out, int frames) override {
        const int ch = _clip->channels();
        const int64_t left = _clip->frames() - _pos;
        // Near the end this gives a short read, then 0: with 100 frames left and 256 asked for, it
        // copies 100. A negative frames is outside what clamp allows.
        const int n = int(std::clamp<int64_t>(left, 0, frames));
        if (n > 0) std::memcpy(out, _clip->samples().data() + _pos * ch, sizeof(float) * size_t(n) * size_t(ch));
        _pos += n;
        return n;
    }
    void rewind() override { _pos = 0; }

private:
    std::shared_ptr<const AudioClip> _clip;
    int64_t _pos = 0;
};

// libvorbisfile reads the encoded bytes through these, straight from memory.
struct MemSource {
    const std::string* data = nullptr;
    size_t pos = 0;
};

// Follows fread: it returns whole items, not bytes, and 0 at the end of the data. pos never passes
// the size, so the subtraction cannot wrap.
size_t mem_read(void* ptr, size_t size, size_t n, void* src) {
    auto* m = static_cast<MemSource*>(src);
    if (size == 0) return 0;
    const size_t left = m->data->size() - m->pos;
    const size_t count = std::min(n, left / size);
    std::memcpy(ptr, m->data->data() + m->pos, count * size);
    m->pos += count * size;
    return count;
}

int mem_seek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemSource*>(src);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : int64_t(m->data->size());
    const int64_t to = base + off;
    // Landing exactly on the end is allowed, as libvorbisfile seeks there to learn the length. A
    // refused seek leaves pos as it was.
    if (to < 0 || to > int64_t(m->data->size())) return -1;
    m->pos = size_t(to);
    return 0;
}

long mem_tell(void* src) { return long(static_cast<MemSource*>(src)->pos); }

class VorbisDecoder final : public Decoder {
public:
    // The clip (or the bytes) must outlive the decoder; keep is held for that.
    VorbisDecoder(const std::string* bytes, std::shared_ptr<const AudioClip> keep) : _keep(std::move(keep)) {
        _src.data = bytes;
        // The library keeps the address of _src, so the decoder must not move once built. The null
        // entry is the close callback: there is no file to close.
        ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
        _ok = ov_open_callbacks(&_src, &_vf, nullptr, 0, cb) == 0;
        if (_ok) {
            vorbis_info* vi = ov_info(&_vf, -1);
            _channels = vi ? vi->channels : 0;
            _rate = vi ? int(vi->rate) : 0;
        }
    }
    ~VorbisDecoder() override {
        // After a failed open there is nothing to clear; libvorbisfile has already released its
        // own state.
        if (_ok) ov_clear(&_vf);
    }
    bool ok() const { return _ok; }
    int channels() const { return _channels; }
    int rate() const { return _rate; }
    int64_t total() { return _ok ? int64_t(ov_pcm_total(&_vf, -1)) : 0; }

    int read(float* out, int frames) override {
        if (!_ok) return 0;
        int done = 0;
        int holes = 0;
        // One ov_read_float call often returns fewer frames than asked for, so keep going until
        // the request is full or the stream ends.
        while (done < frames) {
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&_vf, &pcm, frames - done, &section);
            // Up to seven gaps are skipped in one read; the eighth falls through to the break,
            // since OV_HOLE is negative. That bounds the loop on badly damaged data.
            if (n == OV_HOLE && ++holes < 8) continue;  // a gap in the data; go on after it
            if (n <= 0) break;
            vorbis_info* vi = ov_info(&_vf, section);
            const int src_ch = vi ? vi->channels : _channels;
            // The library gives one array per channel; out is interleaved. A chained stream may
            // change its channel count between sections, so the index is held to the last channel
            // present: a mono section in a stereo clip feeds both sides.
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < _channels; ++c) out[(done + i) * _channels + c] = pcm[std::min(c, src_ch - 1)][i];
            done += int(n);
        }
        return done;
    }
    void rewind() override {
        if (_ok) ov_pcm_seek(&_vf, 0);  // sample-exact, so loops join without a gap
    }

private:
    std::shared_ptr<const AudioClip> _keep;
    MemSource _src;
    OggVorbis_File _vf{};
    bool _ok = false;
    int _channels = 0, _rate = 0;
};

bool sane_format(int rate, int channels) { return rate >= 1000 && rate <= 384000 && channels >= 1 && channels <= 2; }

// The casts through uint8_t matter where char is signed: a byte of 0x80 would otherwise extend
// into the higher bits. The caller makes sure four bytes exist at the offset.
uint32_t le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Every chunk a WAV declares must lie inside the file, so a lying length never makes the
// reader allocate for bytes that are not there. "" when the file is fit to read.
std::string wav_problem(std::string_view b) {
    if (b.size() < 12 || b.compare(8, 4, "WAVE") != 0) return "not a WAVE file";
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t len = le32(b, at + 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whereas
        // adding an untrusted len could on a 32-bit size_t.
        if (len > b.size() - at - 8) return "a chunk runs past the end of the file";
        fmt = fmt || id == "fmt ";
        data = data || id == "data";
        // Chunks are padded to an even length: a len of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size_t(len) + (len & 1);
    }
    if (!fmt || !data) return "no format or no data chunk";
    return "";
}

}  // namespace

ClipPtr AudioClip::from_samples(int rate, int channels, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->_rate = std::max(1, rate);
    clip->_channels = std::clamp(channels, 1, 2);
    // The division drops an incomplete last frame: five stereo samples make two frames, and the
    // resize keeps four samples.
    clip->_frames = int64_t(samples.size()) / clip->_channels;
    samples.resize(size_t(clip->_frames) * size_t(clip->_channels));
    // Float WAVs can carry anything; the mixer counts on -1..1.
    for (float& f : samples) f = std::isnan(f) ? 0.0f : std::clamp(f, -1.0f, 1.0f);
    clip->_samples = std::move(samples);
    return clip;
}

ClipPtr AudioClip::from_memory(std::string bytes, bool stream, std::string* why) {
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) {
        auto clip = std::make_shared<AudioClip>();
        clip->_encoded = std::move(bytes);
        // The decoder points into the clip, so the bytes had to be moved there first. It needs no
        // shared owner, because the local clip outlives it.
        VorbisDecoder dec(&clip->_encoded, nullptr);
        if (!dec.ok()) {
            set_why(why, "not an Ogg Vorbis stream");
            return nullptr;
        }
        if (!sane_format(dec.rate(), dec.channels())) {
            set_why(why, "unsupported rate or channel count");
            return nullptr;
        }
        clip->_rate = dec.rate();
        clip->_channels = dec.channels();
        clip->_frames = std::max<int64_t>(0, dec.total());
        if (stream) return clip;
        // A sound plays many times at once: decode it whole, once. Tiny packets can stand for
        // long stretches, so the length is capped both as declared and as decoded.
        const std::string too_long = "a sound longer than the cap (use a stream)";
        if (clip->_frames > MAX_SOUND_FRAMES) {
            set_why(why, too_long);
            return nullptr;
        }
        std::vector<float> all;
        std::vector<float> chunk(4096 * size_t(clip->_channels));
        int n;
        while ((n = dec.read(chunk.data(), 4096)) > 0) {
            // Checked before the insert, so the decoded data never grows past the cap even when
            // the declared length is too small.
            if (int64_t(all.size()) / clip->_channels + n > MAX_SOUND_FRAMES) {
                set_why(why, too_long);
                return nullptr;
            }
            all.insert(all.end(), chunk.begin(), chunk.begin() + n * clip->_channels);
        }
        // This builds a second clip holding only samples; the first, with its encoded bytes, is
        // dropped on return.
        return from_samples(clip->_rate, clip->_channels, std::move(all));
    }
    if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) {
        if (std::string bad = wav_problem(bytes); !bad.empty()) {
            set_why(why, "bad WAV: " + bad);
            return nullptr;
        }
        // The RWops reads bytes in place without a copy. Its size is an int, hence the cap.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min<size_t>(bytes.size(), INT32_MAX)));
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // The 1 makes SDL close rw itself, on failure as well, so no path here has to.
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
            set_why(why, std::string("bad WAV: ") + SDL_GetError());
            return nullptr;
        }
        // More than two channels are mixed down to stereo. The rate is the same on both sides of
        // the conversion, so nothing is resampled.
        const int out_ch = std::min<int>(spec.channels, 2);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Uint8(out_ch), spec.freq) < 0 ||
            !sane_format(spec.freq, out_ch)) {
            SDL_FreeWAV(buf);
            set_why(why, "unsupported WAV format");
            return nullptr;
        }
        // SDL converts in place, so the buffer must hold the largest intermediate size: len times
        // len_mult.
        std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
        if (len) std::memcpy(work.data(), buf, len);
        SDL_FreeWAV(buf);
        cvt.buf = work.data();
        cvt.len = int(len);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            set_why(why, "WAV conversion failed");
            return nullptr;
        }
        // Without a conversion the loaded bytes already are the wanted floats and len counts them.
        // With one, 1000 bytes of 16-bit mono become 2000 bytes, or 500 floats.
        const size_t out_bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
        std::vector<float> samples(out_bytes / sizeof(float));
        if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
        return from_samples(spec.freq, out_ch, std::move(samples));
    }
    set_why(why, "neither WAV nor Ogg Vorbis");
    return nullptr;
}

ClipPtr AudioClip::load(const std::string& path, bool stream, std::string* why) {
    std::string bytes;
    if (!read_file(path, bytes)) {
        set_why(why, "cannot read " + path);
        return nullptr;
    }
    return from_memory(std::move(bytes), stream, why);
}

std::unique_ptr<Decoder> AudioClip::open() const {
    if (streamed()) {
        // shared_from_this needs the clip to be owned by a shared_ptr already, as those built here
        // with make_shared are.
        auto dec = std::make_unique<VorbisDecoder>(&_encoded, shared_from_this());
        if (!dec->ok()) return nullptr;
        return dec;
    }
    return std::make_unique<PcmDecoder>(shared_from_this());
}

ClipPtr AudioCache::get(const std::string& path, bool stream) {
    const std::string k = key(path, stream);
    auto it = _clips.find(k);
    if (it != _clips.end()) return it->second;
    ClipPtr clip = AudioClip::load(path, stream);
    // A failed load is stored as null too, so later calls get null from the map without reading
    // the file again.
    _clips.emplace(k, clip);
    return clip;
}

}  // namespace eng
