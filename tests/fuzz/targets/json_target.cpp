// The JSON reader and the tolerant getters every table is read with.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/util/json.hpp"
#include "fuzz/fuzz_check.hpp"

namespace fuzz {

namespace {

// Text without a newline is one line, and a final newline opens another: "a\n" counts as 2, so an
// error at the very end still lies inside.
int lines_in(std::string_view text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

// Puts one value of any kind through the getters; 7.5 and -3 are the defaults that must come back
// when it is no number.
void check_getters(const eng::Json& v) {
    const double num = eng::as_num(v, 7.5);
    FUZZ_CHECK(std::isfinite(num), "as_num is always finite");
    const int64_t wide = eng::as_int64(v, -3);
    const int narrow = eng::as_int(v, -3);
    if (!v.is_number()) {
        FUZZ_CHECK(num == 7.5 && wide == -3 && narrow == -3, "what is no number (a bool included) reads as the default");
    } else {
        // If as_int64 gives 3000000000, as_int must give 2147483647 and not a wrapped negative.
        FUZZ_CHECK(narrow == int(std::clamp<int64_t>(wide, INT_MIN, INT_MAX)), "as_int is as_int64 clamped");
        // Unsigned values are left out because they can exceed what int64_t holds.
        if (v.is_number_integer() && !v.is_number_unsigned())
            FUZZ_CHECK(wide == v.get<int64_t>(), "a whole number in range reads as itself");
    }
    FUZZ_CHECK(eng::as_bool(v, true) == (v.is_boolean() ? v.get<bool>() : true), "as_bool reads only bools");
    if (!v.is_string()) FUZZ_CHECK(eng::as_str(v, "d") == "d", "as_str reads only texts");
    // The bounds passed in are themselves backwards, 1 before 0, so the result must be put in
    // order even when v supplies no range.
    const eng::NumRange r = eng::jrange(v, 1, 0);
    FUZZ_CHECK(r.lo <= r.hi && std::isfinite(r.lo) && std::isfinite(r.hi), "a range is ordered and finite");
}

}  // namespace

void json(std::string_view input) {
    const eng::JsonParse r = eng::parse_json(input, "f.json");
    if (!r.ok) {
        // The size check further down asks for text after this head, so an error without a reason
        // fails.
        const std::string head = "f.json: line " + std::to_string(r.line) + ": ";
        FUZZ_CHECK(r.error.rfind(head, 0) == 0 && r.error.size() > head.size(), "an error reads 'name: line N: why'");
        FUZZ_CHECK(r.line >= 1 && r.line <= lines_in(input), "an error names a line inside the text");
        FUZZ_CHECK(r.value.is_null(), "a failed parse keeps no value");
        return;
    }
    FUZZ_CHECK(r.line == 0 && r.error.empty(), "a good parse has no error");
    const eng::JsonParse back = eng::parse_json(eng::dump_json(r.value), "again");
    FUZZ_CHECK(back.ok && back.value == r.value, "an accepted value reads back the same");

    // Every value under the getters, without recursing on the input's depth.
    std::vector<const eng::Json*> todo{&r.value};
    // The pointers lead into r.value, which stays unchanged during the walk, so they remain valid;
    // pending values sit on the heap, not the call stack.
    while (!todo.empty()) {
        const eng::Json& v = *todo.back();
        todo.pop_back();
        check_getters(v);
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                // Compares addresses: jget must hand out the stored element itself, not an equal
                // copy.
                FUZZ_CHECK(eng::jget(v, it.key()) == &it.value(), "jget finds every key");
                FUZZ_CHECK(eng::jobj(v, it.key()).is_object() && eng::jarr(v, it.key()).is_array(),
                           "jobj and jarr never give another kind");
                todo.push_back(&it.value());
            }
        } else {
            FUZZ_CHECK(eng::jget(v, "k") == nullptr && eng::jint(v, "k", 4) == 4, "only objects have keys");
            if (v.is_array())
                for (const eng::Json& e : v) todo.push_back(&e);
        }
    }
}

}  // namespace fuzz
