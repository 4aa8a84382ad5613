#pragma once
// The villager bots (the "bots" row). The null object has none.
#include <optional>
#include <string>

#include "core/map_loader.hpp"

struct BotsPort {
    virtual ~BotsPort() = default;
    virtual std::string bot_at(Cell /*c*/) const { return {}; }  // the bot's name, "" for none
    virtual std::optional<Cell> bot_cell(const std::string& /*name*/) const { return std::nullopt; }
    virtual void chat_with_bot(const std::string& /*name*/) {}
};
