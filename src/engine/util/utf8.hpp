#pragma once
// UTF-8 text by letters (code points). A malformed byte counts as one letter of its own, so
// lengths, cuts and columns never fall inside a character and never lose a byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

// Byte length of the letter starting at s[i] (1 for a malformed byte); 0 at the end.
size_t letter_len(std::string_view s, size_t i);
// The code point at s[i]; a malformed byte gives 0xDC00 + byte (a lone, unshowable value).
uint32_t decode_at(std::string_view s, size_t i, size_t* len = nullptr);
std::string encode(uint32_t cp);

size_t length(std::string_view s);                      // in letters
std::vector<std::string> letters(std::string_view s);   // each letter's bytes
std::string truncate(std::string_view s, size_t max_letters);
std::string substr(std::string_view s, size_t first_letter, size_t count = std::string_view::npos);
size_t byte_offset(std::string_view s, size_t letter_index);  // size() when past the end
bool is_valid(std::string_view s);

}  // namespace eng::utf8
