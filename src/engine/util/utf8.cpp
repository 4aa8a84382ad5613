/*
 * Walks, cuts and builds UTF-8 text one code point at a time. One strict decoder decides what is
 * well formed, and the counting and cutting functions step through it by letter length. Positions
 * are found by walking from the start, so their cost grows with the text.
 */
#include "engine/util/utf8.hpp"

namespace eng::utf8 {

namespace {

// Strict decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
bool decode_valid(std::string_view s, size_t i, uint32_t& cp, size_t& len) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        len = 1;
        return true;
    }
    // The smallest code point that needs this length; anything lower is an overlong form. E0 80 80
    // decodes to 0, below 0x800, and is refused.
    uint32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // Continuation bytes, C0 and C1 (overlong only) and anything above F4 cannot start a
        // letter.
        return false;
    }
    // A sequence cut off by the end of the text must not be read past it.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    return true;
}

}  // namespace

size_t letter_len(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    uint32_t cp;
    size_t len;
    // On failure len may be unset or hold the expected length, so it is ignored. Stepping by 1
    // keeps the loops moving.
    return decode_valid(s, i, cp, len) ? len : 1;
}

uint32_t decode_at(std::string_view s, size_t i, size_t* len_out) {
    if (i >= s.size()) {
        if (len_out) *len_out = 0;
        return 0;
    }
    uint32_t cp;
    size_t len;
    if (!decode_valid(s, i, cp, len)) {
        len = 1;
        // Byte FF gives 0xDCFF, in the surrogate range that valid text never decodes to.
        cp = 0xDC00u + static_cast<unsigned char>(s[i]);
    }
    if (len_out) *len_out = len;
    return cp;
}

std::string encode(uint32_t cp) {
    std::string out;
    // Values from decode_at for malformed bytes land here too, so they come back as U+FFFD, not as
    // the original byte.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += letter_len(s, i)) ++n;
    return n;
}

std::vector<std::string> letters(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t l = letter_len(s, i);
        out.emplace_back(s.substr(i, l));
        i += l;
    }
    return out;
}

size_t byte_offset(std::string_view s, size_t letter_index) {
    size_t i = 0;
    for (size_t n = 0; n < letter_index && i < s.size(); ++n) i += letter_len(s, i);
    return i;
}

std::string truncate(std::string_view s, size_t max_letters) {
    return std::string(s.substr(0, byte_offset(s, max_letters)));
}

std::string substr(std::string_view s, size_t first_letter, size_t count) {
    size_t b = byte_offset(s, first_letter);
    if (count == std::string_view::npos) return std::string(s.substr(b));
    // Counts on from b, so the offset is relative to the tail. In "aéb", first 1 and count 1 give
    // bytes 1 to 3.
    size_t e = b + byte_offset(s.substr(b), count);
    return std::string(s.substr(b, e - b));
}

bool is_valid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        size_t len;
        if (!decode_valid(s, i, cp, len)) return false;
        i += len;
    }
    return true;
}

}  // namespace eng::utf8
