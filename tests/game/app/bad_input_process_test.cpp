// Damaged files in the data and user folders: the game ends its run normally, saying why.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/image.hpp"
#include "engine/util/json.hpp"
#include "support/run_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the whole text is on disk
// before the game or a file time call touches the file. Binary mode keeps line ends and PNG bytes
// as given on every platform.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The shipped data folder, copied so one file can be spoiled.
std::string copy_of_data(const test::TempDir& dir) {
    const std::string data = dir.file("data");
    fs::copy(std::string(QUARROW_SOURCE_DIR) + "/data", data, fs::copy_options::recursive);
    return data;
}

TEST(BadInputProcess, BrokenTablesEndInTheMainMenuWithTheirError) {
    const struct {
        const char* file;
        std::string text;
        const char* error;
    } cases[] = {
        {"start.json", "{\n  \"coins\": 1e400\n}\n", "start.json: line 2: number overflow"},
        {"nodes.json", std::string(100000, '[') + std::string(100000, ']'), "nodes.json: line 1: nested deeper than 512"},
    };
    for (const auto& c : cases) {
        // A fresh folder each time round, so only this case's file is broken and the error cannot
        // come from the case before.
        test::TempDir dir;
        const std::string data = copy_of_data(dir);
        write_text(data + "/" + c.file, c.text);
        auto r = test::run_game({"--headless", "--quit-after=1", "--data-dir=" + data, "--user-dir=" + dir.file("user")});
        EXPECT_EQ(r.exit_code, 0) << c.file << r.err;
        EXPECT_NE(r.err.find("DATA ERRORS:"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST(BadInputProcess, UnreadableSettingIsLoggedAndStaleTemporariesGo) {
    test::TempDir user;
    write_text(user.file("settings.cfg"), "[settings]\nvolume = 1e400\nsound = 40\n");
    write_text(user.file("settings.cfg.tmp"), "[settings]\nsou");
    // The file was written a moment ago, so its time is put back two hours to make it an old
    // leftover.
    fs::last_write_time(user.file("settings.cfg.tmp"), fs::file_time_type::clock::now() - std::chrono::hours(2));
    auto r = test::run_game({"--headless", "--quit-after=1", "--user-dir=" + user.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("settings.cfg: line 2: unreadable value; line skipped"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(user.file("settings.cfg.tmp")));
    EXPECT_TRUE(fs::exists(user.file("settings.cfg")));
}

TEST(BadInputProcess, TileSheetDeclaringGiantSizeIsSkippedAndTheShotWritten) {
    test::TempDir dir;
    const std::string data = copy_of_data(dir);
    // A PNG header of 65535 x 65535 over nothing: decoding it would ask for 17 GB.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff\x08\x06\0\0\0", 29);
    // The length of 29 above is needed because the header holds zero bytes: without it the string
    // would end after the 8-byte signature. Zeros stand where the checksum and the picture data
    // would be.
    write_text(dir.file("giant.png"), png + std::string(64, '\0'));
    auto tilesets = eng::read_json_file(data + "/tilesets.json", "tilesets.json");
    ASSERT_TRUE(tilesets.ok) << tilesets.error;
    tilesets.value["vantle"]["sheet"] = dir.file("giant.png");
    write_text(data + "/tilesets.json", eng::dump_json(tilesets.value));

    const std::string shot = dir.file("shot.png");
    auto r = test::run_game({"--offscreen", "--scene=world", "--quit-after=1", "--shot=" + shot, "--data-dir=" + data,
                             "--user-dir=" + dir.file("user")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string line = "over 8192 x 8192";
    const size_t first = r.err.find(line);
    EXPECT_NE(first, std::string::npos) << r.err;
    // If the line was never found, first + 1 wraps round to 0 and this search finds nothing
    // either, so only the check above fails.
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "one line, not one a frame:\n" << r.err;
    eng::Image img;
    EXPECT_TRUE(img.load(shot));
    EXPECT_GT(img.width(), 0);
}

}  // namespace
