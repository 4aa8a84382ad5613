// The full content checks run by load_dir with --validate.
#include "core/data.hpp"


// Seam: the rules of every table are added by the content-validation change; until then the run
// finds nothing, so --validate loads exactly like a normal start.
std::vector<std::string> Data::validate(const eng::Json& d) const {
    (void)d;
    return {};
}

