/*
 * Parses JSON text and reads values out of it with defaults for whatever is absent or of the wrong
 * kind. A syntax error becomes a result with a line number and a short message, and reading from a
 * file adds only the missing-file case in front of the same parser. The key getters share one
 * lookup that yields a pointer or null, then pass the value to the converter for its type, so a
 * missing key and a wrong kind end in the same default. Absent objects and arrays are answered
 * with shared static empties, so callers can loop over the result without a check.
 */
#include "engine/util/json.hpp"

#include <cmath>
#include <limits>

#include "engine/util/clamp_to.hpp"
#include "engine/util/files.hpp"
#include "engine/util/strings.hpp"

namespace eng {

namespace {

int line_of_offset(std::string_view text, size_t offset) {
    int line = 1;
    size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace

JsonParse parse_json(std::string_view text, std::string_view name) {
    JsonParse r;
    try {
        r.value = Json::parse(text.begin(), text.end());
        r.ok = true;
    } catch (const Json::parse_error& e) {
        // The byte offset points just past the bad token; a trailing newline would count it twice.
        size_t off = e.byte > 0 ? e.byte - 1 : 0;
        r.line = line_of_offset(text, off);
        std::string msg = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 3, column 5: ".
        auto colon = msg.find(": ", msg.find("parse error"));
        // The search began at "parse error", so a ": " earlier in the text cannot match. If
        // nothing is found the whole message is kept.
        if (colon != std::string::npos) msg = msg.substr(colon + 2);
        r.error = strf("%.*s: line %d: %s", int(name.size()), name.data(), r.line, msg.c_str());
        r.value = nullptr;
    }
    return r;
}

JsonParse read_json_file(const std::string& path, std::string_view name) {
    std::string text;
    // No text was reached, so ok stays false and line stays 0.
    if (!read_file(path, text)) {
        JsonParse r;
        r.error = strf("%.*s: missing", int(name.size()), name.data());
        return r;
    }
    return parse_json(text, name);
}

std::string dump_json(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool is_number(const Json& v) { return v.is_number(); }

int64_t as_int64(const Json& v, int64_t def) {
    if (v.is_number_integer()) {
        // The library counts unsigned values as integers too, so they are sorted out first:
        // reading 2^63 straight as int64_t would turn negative, while here it becomes the int64_t
        // maximum.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                     : int64_t(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // NaN has no order, so no clamp could place it in a range.
        if (std::isnan(d)) return def;
        return clamp_to<int64_t>(d);
    }
    return def;
}

// Goes through 64 bits and then saturates, so 3000000000 gives 2147483647 instead of wrapping.
int as_int(const Json& v, int def) {
    if (!v.is_number()) return def;
    int64_t x = as_int64(v, def);
    if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return int(x);
}

double as_num(const Json& v, double def) {
    if (!v.is_number()) return def;
    double d = v.get<double>();
    return std::isfinite(d) ? d : def;
}

std::string as_str(const Json& v, std::string_view def) {
    if (v.is_string()) return v.get<std::string>();
    return std::string(def);
}

bool as_bool(const Json& v, bool def) {
    if (v.is_boolean()) return v.get<bool>();
    return def;
}

// The pointer leads into obj, so it lasts only while obj lives and is not changed. A key holding
// JSON null gives a valid pointer, not a null one.
const Json* jget(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    return &*it;
}

int jint(const Json& obj, std::string_view key, int def) {
    const Json* v = jget(obj, key);
    return v ? as_int(*v, def) : def;
}
int64_t jint64(const Json& obj, std::string_view key, int64_t def) {
    const Json* v = jget(obj, key);
    return v ? as_int64(*v, def) : def;
}
double jnum(const Json& obj, std::string_view key, double def) {
    const Json* v = jget(obj, key);
    return v ? as_num(*v, def) : def;
}
std::string jstr(const Json& obj, std::string_view key, std::string_view def) {
    const Json* v = jget(obj, key);
    return v ? as_str(*v, def) : std::string(def);
}
bool jbool(const Json& obj, std::string_view key, bool def) {
    const Json* v = jget(obj, key);
    return v ? as_bool(*v, def) : def;
}
// The result refers into obj when the key fits, so obj must outlive it; do not pass a temporary.
const Json& jobj(const Json& obj, std::string_view key) {
    const Json* v = jget(obj, key);
    return v && v->is_object() ? *v : empty_object();
}
const Json& jarr(const Json& obj, std::string_view key) {
    const Json* v = jget(obj, key);
    return v && v->is_array() ? *v : empty_array();
}
bool jhas(const Json& obj, std::string_view key) { return jget(obj, key) != nullptr; }

NumRange jrange(const Json& v, double def_lo, double def_hi) {
    NumRange r{def_lo, def_hi};
    if (v.is_number()) {
        r.lo = r.hi = as_num(v, def_lo);
    } else if (v.is_array() && v.size() >= 2) {
        // Each end falls back on its own; elements after the second are ignored.
        r.lo = as_num(v[0], def_lo);
        r.hi = as_num(v[1], def_hi);
    }
    // Runs after the defaults are filled in, since mixing them can reverse the pair: ["x", 3] with
    // defaults 4 and 9 reads as 4 and 3, and becomes 3 to 4.
    if (r.lo > r.hi) std::swap(r.lo, r.hi);
    return r;
}

const Json& empty_object() {
    static const Json e = Json::object();
    return e;
}
const Json& empty_array() {
    static const Json e = Json::array();
    return e;
}

}  // namespace eng
