#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The user arguments: everything after the program name, a lone "--" skipped.
class Args {
public:
    Args() = default;
    Args(int argc, char** argv);
    explicit Args(std::vector<std::string> list);

    const std::vector<std::string>& list() const { return _list; }
    bool has(std::string_view name) const;                          // exactly "--name"
    std::optional<std::string> value(std::string_view name) const;  // "--name=value", last wins
    std::string value_or(std::string_view name, std::string_view def) const;
    bool any_prefix(std::string_view prefix) const;
    std::vector<std::string> with_prefix(std::string_view prefix) const;

private:
    std::vector<std::string> _list;
};

}  // namespace eng
