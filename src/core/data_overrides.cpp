// The editor's overrides file, merged into the tables at start-up.
#include "core/data.hpp"


// Seam: reading overrides.json, the one-time clean for the "crawler" ground pack and the merge
// come with the overrides change. Until then no override is in force.
void Data::_start_overrides() { overrides = eng::Json::object(); }

