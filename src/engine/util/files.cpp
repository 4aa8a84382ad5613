/*
 * File helpers that report failure through a bool or an empty result, and path helpers that only
 * cut and join strings at "/". The order of steps matters in write_atomic: write_synced fills a
 * temporary file, the old content goes to the backup if wanted, a rename swaps the new file in,
 * and sync_dir_of flushes the directory. remove_stale_temps clears temporaries that a run left
 * when it was stopped midway.
 */
#include "engine/util/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/util/json.hpp"

namespace eng {

namespace fs = std::filesystem;

bool read_file(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Checking the open descriptor rather than the path means the file tested is the one read. A
    // directory is refused here, with out still untouched.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    // The size is only a hint; the loop reads until the end, so a file that grows meanwhile is
    // still read on.
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // Here out is left holding whatever was read before the error.
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dir_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result rests on the directory being there, not on ec, so one that already existed counts
    // as success.
    return dir_exists(path);
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool move_file(const std::string& from, const std::string& to) {
    // rename cannot cross file systems, so such a move returns false.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> list_dir(const std::string& path, std::string_view ext) {
    std::vector<std::string> out;
    std::error_code ec;
    // An error ends the loop without throwing; a missing directory gives an empty list.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!ext.empty() && (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0))
            continue;
        out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string join_path(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string base_name(std::string_view path) {
    auto p = path.find_last_of('/');
    // A trailing slash leaves no name: "a/b/" gives "".
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string stem(std::string_view path) {
    std::string b = base_name(path);
    auto d = b.find_last_of('.');
    // Only the last extension goes, and a leading dot is no extension: "a.tar.gz" gives "a.tar",
    // ".conf" stays whole.
    return d == std::string::npos || d == 0 ? b : b.substr(0, d);
}

std::string dir_name(std::string_view path) {
    auto p = path.find_last_of('/');
    // A bare file name lies in the current directory; "." lets sync_dir_of open it.
    if (p == std::string_view::npos) return ".";
    if (p == 0) return "/";
    return std::string(path.substr(0, p));
}

namespace {

// Writes all of text to a new file and fsyncs it; false on any short write or error.
bool write_synced(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) {
            ok = false;
            break;
        }
        // One write may take only part of the text, so the next starts where it stopped.
        done += size_t(n);
    }
    // The data has to be on disk before the caller renames the file, or a crash could leave the
    // new name on incomplete content.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok) {
        struct stat st {};
        ok = ::stat(path.c_str(), &st) == 0 && size_t(st.st_size) == text.size();
    }
    return ok;
}

// A rename changes the directory, so the directory needs its own fsync to outlast a power loss.
// Failure is ignored, as the new file is already in place.
void sync_dir_of(const std::string& path) {
    int fd = ::open(dir_name(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool is_json_object_text(std::string_view text) {
    // With exceptions off, bad text yields a discarded value, which is no object.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    return j.is_object();
}

}  // namespace

bool write_atomic(const std::string& path, std::string_view text, bool json, bool backup) {
    if (text.empty() || path.empty()) return false;
    if (json && !is_json_object_text(text)) return false;
    // Same directory as the target, so the rename stays within one file system.
    const std::string tmp = path + ".tmp";
    if (!write_synced(tmp, text)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (backup && file_exists(path)) {
        std::string old;
        // An old file that is empty or unreadable leaves the earlier backup alone. A failed backup
        // does not stop the write.
        if (read_file(path, old) && !old.empty() && (!json || is_json_object_text(old))) {
            // The copy is itself written atomically so a crash never leaves a torn backup.
            const std::string bak = path + ".bak";
            const std::string bak_tmp = bak + ".tmp";
            if (write_synced(bak_tmp, old)) {
                ::rename(bak_tmp.c_str(), bak.c_str());
            } else {
                ::unlink(bak_tmp.c_str());
            }
        }
    }
    // rename() replaces the target atomically; it is tried twice and never preceded by a delete.
    if (::rename(tmp.c_str(), path.c_str()) == 0 || ::rename(tmp.c_str(), path.c_str()) == 0) {
        sync_dir_of(path);
        return true;
    }
    ::unlink(tmp.c_str());
    return false;
}

int remove_stale_temps(const std::string& dir) {
    int removed = 0;
    std::error_code ec;
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const std::string& name : list_dir(dir, ".tmp")) {
        const fs::path p = fs::path(dir) / name;
        // symlink_status does not follow links, so a link named "*.tmp" is skipped.
        if (!fs::is_regular_file(fs::symlink_status(p, ec)) || ec) continue;
        const auto when = fs::last_write_time(p, ec);
        if (ec || when > cutoff) continue;
        if (fs::remove(p, ec) && !ec) ++removed;
    }
    return removed;
}

}  // namespace eng
