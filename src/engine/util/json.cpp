#include "engine/util/json.hpp"
#include "engine/util/json_file.hpp"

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

namespace {

// The library's tree builder with a nesting cap and errors kept instead of thrown, so a number
// out of range is reported like any syntax error and a deep bomb stops at the cap.
class CappedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit CappedBuilder(Json& root) : Base(root, false) {}

    bool start_object(size_t n) { return deeper() && Base::start_object(n); }
    bool start_array(size_t n) { return deeper() && Base::start_array(n); }
    bool end_object() { return --_depth, Base::end_object(); }
    bool end_array() { return --_depth, Base::end_array(); }

    template <class Exception>
    bool parse_error(size_t position, const std::string&, const Exception& e) {
        failed_at = position;
        message = e.what();
        return false;
    }

    bool too_deep = false;
    size_t failed_at = 0;
    std::string message;

private:
    bool deeper() {
        if (++_depth <= JSON_MAX_DEPTH) return true;
        too_deep = true;
        return false;
    }
    int _depth = 0;
};

// Where the first array or object past `cap` opens; the text before it parsed, so strings are
// told apart correctly.
size_t offset_past_depth(std::string_view text, int cap) {
    int depth = 0;
    bool in_string = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > cap) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: what" -> "what".
std::string library_message(std::string msg) {
    if (!msg.empty() && msg[0] == '[') {
        const size_t close = msg.find("] ");
        if (close != std::string::npos) msg.erase(0, close + 2);
    }
    if (msg.rfind("parse error", 0) == 0) {
        const size_t colon = msg.find(": ");
        if (colon != std::string::npos) msg.erase(0, colon + 2);
    }
    return msg;
}

}  // namespace

JsonParse parse_json(std::string_view text, std::string_view name) {
    JsonParse r;
    CappedBuilder builder(r.value);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        r.ok = true;
        return r;
    }
    std::string msg;
    size_t off = 0;
    if (builder.too_deep) {
        off = offset_past_depth(text, JSON_MAX_DEPTH);
        msg = strf("nested deeper than %d", JSON_MAX_DEPTH);
    } else {
        // The position points just past the bad token; a trailing newline would count it twice.
        off = builder.failed_at > 0 ? builder.failed_at - 1 : 0;
        msg = library_message(builder.message);
    }
    r.line = line_of_offset(text, off);
    r.error = strf("%.*s: line %d: %s", int(name.size()), name.data(), r.line, msg.c_str());
    r.value = nullptr;
    return r;
}

JsonParse read_json_file(const std::string& path, std::string_view name) {
    std::string text;
    if (!read_file(path, text)) {
        JsonParse r;
        r.error = strf("%.*s: missing", int(name.size()), name.data());
        return r;
    }
    return parse_json(text, name);
}

Json read_json_object(const std::string& path) {
    std::string text;
    if (!read_file(path, text)) return nullptr;
    Json j = Json::parse(text, nullptr, false);
    return j.is_object() ? j : Json(nullptr);
}

std::string dump_json(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool is_number(const Json& v) { return v.is_number(); }

int64_t as_int64(const Json& v, int64_t def) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                     : int64_t(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isnan(d)) return def;
        return clamp_to<int64_t>(d);
    }
    return def;
}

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
        r.lo = as_num(v[0], def_lo);
        r.hi = as_num(v[1], def_hi);
    }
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
