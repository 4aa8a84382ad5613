#pragma once
// The map editor: the lazy screen "edit_mode" implements it (`World::editor()` hands it out).
// The null object never opens.
#include <string>

#include "core/map_loader.hpp"

struct EditorPort {
    virtual ~EditorPort() = default;
    virtual void open_editor(const std::string& /*tab*/) {}
    virtual bool editor_open() const { return false; }
    // The legend look picker for one cell; false when it did not open.
    virtual bool open_retile(const std::string& /*kind*/, const std::string& /*key*/, Cell /*c*/) { return false; }
};
