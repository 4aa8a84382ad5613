#include "core/village.hpp"

namespace Village {

eng::Json fresh_state() {
    return eng::Json{{"chest", eng::Json::object()}, {"visitors", eng::Json::object()}, {"signs", eng::Json::object()}};
}

}  // namespace Village
