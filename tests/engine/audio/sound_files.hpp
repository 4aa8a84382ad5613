/*
 * Builds sound files in memory as byte strings, so tests need no stored recordings. sine() makes
 * the samples, and make_wav() or make_ogg() wraps them into a file that the caller writes to disk.
 * The WAV path writes its header by hand through the two little-endian helpers, while the Ogg path
 * feeds libvorbis and collects the finished pages.
 */
#pragma once
// Sound files made in the test itself: WAV of several sample formats and Ogg Vorbis.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

// WAV numbers are stored lowest byte first, whatever the byte order of the machine.
inline void put_u32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
inline void put_u16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

// Interleaved samples in -1..1 as a WAV of 8 (unsigned), 16 or 24 bit integers or 32 bit floats.
inline std::string make_wav(const std::vector<float>& samples, int rate, int channels, int bits, bool is_float = false) {
    std::string data;
    for (float f : samples) {
        // Clamping comes first, since a value beyond 1 would overflow the integer formats.
        const double v = std::max(-1.0, std::min(1.0, double(f)));
        if (is_float) {
            float x = float(v);
            uint32_t u;
            std::memcpy(&u, &x, 4);
            put_u32(data, u);
        } else if (bits == 8) {
            // 8 bit WAV is unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
            data += char(uint8_t(std::lround(v * 127.0) + 128));
        } else if (bits == 16) {
            put_u16(data, uint16_t(int16_t(std::lround(v * 32767.0))));
        } else {
            // Full scale is 2^23 - 1, and only the low three bytes are written.
            const int32_t x = int32_t(std::lround(v * 8388607.0));
            for (int i = 0; i < 3; ++i) data += char((x >> (8 * i)) & 0xff);
        }
    }
    const int bytes = bits / 8;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36, plus the data.
    put_u32(s, uint32_t(36 + data.size()));
    s += "WAVEfmt ";
    put_u32(s, 16);
    // Format 3 is floating point and 1 is integer PCM.
    put_u16(s, is_float ? 3 : 1);
    put_u16(s, uint16_t(channels));
    put_u32(s, uint32_t(rate));
    put_u32(s, uint32_t(rate * channels * bytes));
    // Bytes per frame: 16 bit stereo gives 4.
    put_u16(s, uint16_t(channels * bytes));
    put_u16(s, uint16_t(bits));
    s += "data";
    put_u32(s, uint32_t(data.size()));
    return s + data;
}

inline std::vector<float> sine(int frames, int rate, double hz, float amp) {
    // A negative count gives an empty result instead of a huge size.
    std::vector<float> out(size_t(std::max(0, frames)));
    for (int i = 0; i < frames; ++i) out[size_t(i)] = amp * float(std::sin(2.0 * M_PI * hz * i / rate));
    return out;
}

// Mono samples encoded as Ogg Vorbis.
inline std::string make_ogg(const std::vector<float>& mono, int rate) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Settings the encoder refuses give an empty string.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.5f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    // The three header packets must come first, and flushing them ends their page so that sound
    // begins on a new one.
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    auto page = [&] {
        out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    };
    while (ogg_stream_flush(&os, &og)) page();
    size_t pos = 0;
    for (;;) {
        const int n = int(std::min<size_t>(1024, mono.size() - pos));
        if (n == 0) {
            // Writing 0 marks the end of the sound, which lets the encoder release its last
            // blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, n);
            std::memcpy(buf[0], mono.data() + pos, sizeof(float) * size_t(n));
            vorbis_analysis_wrote(&vd, n);
            pos += size_t(n);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) page();
            }
        }
        // The exit waits until those last blocks are drained above.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) page();
    // Cleared in reverse order of setup, with the info last because the encoder state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace test
