#include "core/farming.hpp"

namespace Farming {

namespace {

// A stat counts as given when it is true or a number other than 0.
bool truthy(const eng::Json* v) {
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return eng::as_num(*v) != 0.0;
    return false;
}

}  // namespace

bool needs_hoe(const eng::Json& bag, const eng::Json& stats, const eng::Json& items) {
    if (!eng::jhas(items, "hoe")) return false;
    if (truthy(eng::jget(stats, "hoe_given"))) return false;
    return eng::jint64(bag, "hoe", 0) <= 0;
}

std::vector<SeedRow> seed_rows(const eng::Json&, int, const eng::Json&, const eng::Json&) { return {}; }

}  // namespace Farming
