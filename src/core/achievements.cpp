#include "core/achievements.hpp"

namespace Achievements {

const eng::Json& find(const eng::Json& table, std::string_view id) {
    for (const eng::Json& a : eng::jarr(table, "list"))
        if (a.is_object() && !id.empty() && eng::jstr(a, "id") == id) return a;
    return eng::empty_object();
}

std::string valid_title(std::string_view title, const eng::Json& table, const eng::Json& earned) {
    if (title.empty() || !earned.is_object()) return "";
    for (auto it = earned.begin(); it != earned.end(); ++it)
        if (eng::jstr(eng::jobj(find(table, it.key()), "reward"), "title") == title) return std::string(title);
    return "";
}

}  // namespace Achievements
