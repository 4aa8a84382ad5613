#include "core/hardcore.hpp"

namespace Hardcore {

std::string clean_mode(std::string_view mode) { return mode == "hardcore" ? "hardcore" : "adventurer"; }

}  // namespace Hardcore
