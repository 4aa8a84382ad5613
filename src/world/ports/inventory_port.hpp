#pragma once
// The inventory screen (the "inventory_screen" part): what the hot bar hands it. The null object
// uses nothing; without a part that implements it the world has no inventory screen.
#include <string>

struct InventoryPort {
    virtual ~InventoryPort() = default;
    virtual void use_item(const std::string& /*item_id*/) {}  // wield, eat or drink
};
