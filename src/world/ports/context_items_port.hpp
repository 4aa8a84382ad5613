#pragma once
// The context items offered for what stands on a cell. The null object offers none.
#include <string>
#include <vector>

#include "engine/util/json.hpp"

struct ContextItemsPort {
    virtual ~ContextItemsPort() = default;
    virtual std::vector<std::string> context_items(const std::string& /*kind*/, const eng::Json& /*info*/) const {
        return {};
    }
};
