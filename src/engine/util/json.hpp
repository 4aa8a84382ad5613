#pragma once
// Ordered JSON everywhere: many rules depend on file and insertion order.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

struct JsonParse {
    bool ok = false;
    Json value;
    int line = 0;           // 1-based line of a syntax error, 0 when ok
    std::string error;      // "<name>: line N: <message>" when not ok
};

// Far deeper than any file the game writes; deeper text is refused while parsing, so nothing
// later recurses through a bomb.
inline constexpr int JSON_MAX_DEPTH = 512;

// Parses text; `name` (usually the file name) starts the error message. Every failure, a number
// out of the double range or nesting past JSON_MAX_DEPTH included, is "<name>: line N: <why>".
JsonParse parse_json(std::string_view text, std::string_view name);
// Reads and parses a file; a missing file gives "<name>: missing".
JsonParse read_json_file(const std::string& path, std::string_view name);

// Two-space indent, UTF-8 kept as is, invalid bytes replaced so a dump never throws.
std::string dump_json(const Json& j, int indent = 2);

// Tolerant getters. A bool is not a number, 3.0 is a whole number, a fractional number cuts
// toward zero, huge numbers clamp before the cast, a value of the wrong kind gives the default.
bool is_number(const Json& v);  // int, unsigned or float; never a bool
int as_int(const Json& v, int def = 0);
int64_t as_int64(const Json& v, int64_t def = 0);
double as_num(const Json& v, double def = 0.0);
std::string as_str(const Json& v, std::string_view def = "");
bool as_bool(const Json& v, bool def = false);

// The same on a key of an object; anything that is not an object has no keys.
const Json* jget(const Json& obj, std::string_view key);
int jint(const Json& obj, std::string_view key, int def = 0);
int64_t jint64(const Json& obj, std::string_view key, int64_t def = 0);
double jnum(const Json& obj, std::string_view key, double def = 0.0);
std::string jstr(const Json& obj, std::string_view key, std::string_view def = "");
bool jbool(const Json& obj, std::string_view key, bool def = false);
// The object or array under key, else an empty one (never null).
const Json& jobj(const Json& obj, std::string_view key);
const Json& jarr(const Json& obj, std::string_view key);
bool jhas(const Json& obj, std::string_view key);

// A [min, max] pair (or a single number for both); written backwards it is ordered.
struct NumRange { double lo = 0, hi = 0; };
NumRange jrange(const Json& v, double def_lo, double def_hi);

const Json& empty_object();
const Json& empty_array();

}  // namespace eng
