#pragma once
#include <optional>
#include <string>

#include "core/ui_theme_core.hpp"
#include "engine/util/files.hpp"
#include "support/temp_dir.hpp"

namespace test {

// The run's theme read from a data folder: a temp one holding `text` as theme.json (no file at
// all for nullopt), or the shipped one. Unbound again at the end.
struct ThemeFile {
    struct Shipped {};
    TempDir dir;
    explicit ThemeFile(const std::optional<std::string>& text) {
        if (text) eng::write_atomic(dir.file("theme.json"), *text, false, false);
        bind(dir.path());
    }
    explicit ThemeFile(Shipped) { bind(QUARROW_SOURCE_DIR "/data"); }
    ~ThemeFile() { UiThemeCore::use(UiThemeEnv{}); }

private:
    static void bind(const std::string& data) {
        UiThemeEnv env;
        env.data_dir = data;
        UiThemeCore::use(std::move(env));
    }
};

}  // namespace test
