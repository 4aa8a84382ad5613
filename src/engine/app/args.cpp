/*
 * Keeps the arguments in their given order without any lone "--", and answers each query by
 * scanning that list with case-sensitive matching.
 */
#include "engine/app/args.hpp"

namespace eng {

Args::Args(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string, since building a std::string from null is
        // undefined.
        std::string a = argv[i] ? argv[i] : "";
        if (a == "--") continue;
        _list.push_back(std::move(a));
    }
}

Args::Args(std::vector<std::string> list) {
    for (auto& a : list)
        if (a != "--") _list.push_back(std::move(a));
}

bool Args::has(std::string_view name) const {
    for (const auto& a : _list)
        if (a == name) return true;
    return false;
}

std::optional<std::string> Args::value(std::string_view name) const {
    std::optional<std::string> out;
    for (const auto& a : _list) {
        // The '=' must follow the name directly: "--shot" matches "--shot=a.png" but not
        // "--shots=1". A bare "--shot=" yields an empty string, not nullopt.
        if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=')
            out = a.substr(name.size() + 1);
    }
    return out;
}

std::string Args::value_or(std::string_view name, std::string_view def) const {
    auto v = value(name);
    return v ? *v : std::string(def);
}

bool Args::any_prefix(std::string_view prefix) const {
    for (const auto& a : _list)
        if (a.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

std::vector<std::string> Args::with_prefix(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& a : _list)
        if (a.compare(0, prefix.size(), prefix) == 0) out.push_back(a);
    return out;
}

}  // namespace eng
