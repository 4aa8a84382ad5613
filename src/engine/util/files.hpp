#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

bool read_file(const std::string& path, std::string& out);
bool file_exists(const std::string& path);   // a regular file
bool dir_exists(const std::string& path);
bool make_dirs(const std::string& path);     // like mkdir -p; true when it exists afterwards
bool remove_file(const std::string& path);
bool move_file(const std::string& from, const std::string& to);  // rename, replacing the target
std::vector<std::string> list_dir(const std::string& path, std::string_view ext = "");  // sorted names
std::string join_path(std::string_view a, std::string_view b);
std::string base_name(std::string_view path);      // "a/b/c.txt" -> "c.txt"
std::string stem(std::string_view path);           // "a/b/c.txt" -> "c"
std::string dir_name(std::string_view path);       // "a/b/c.txt" -> "a/b"

// The one safe write: text goes to path + ".tmp", is flushed and fsynced, its size checked, and
// only then renamed over path; the target is never deleted first, so a crash at any moment leaves
// the old file or the new one. Empty text is refused; with json, text that is no JSON object is
// refused. With backup, an existing file is first copied to path + ".bak" (with json, only when
// that file is itself a JSON object, so a damaged file never replaces the last good copy).
bool write_atomic(const std::string& path, std::string_view text, bool json = false, bool backup = true);

// Removes the "*.tmp" files directly in dir that a killed write_atomic left behind; those written
// in the last minute are kept, as another run may be writing them. Returns how many went.
int remove_stale_temps(const std::string& dir);

}  // namespace eng
