/*
 * Routes log lines to stderr or to the newest live capture, which one global pointer names.
 */
#include "engine/util/log.hpp"

#include <cstdio>

namespace eng {

namespace {
LogCapture* g_capture = nullptr;
}

// Captures stack through _prev, so they must end in reverse order of creation, as scoped objects
// do.
LogCapture::LogCapture(bool echo) : _echo(echo), _prev(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _prev; }

bool LogCapture::contains(std::string_view part) const {
    for (const auto& l : _lines)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& l : _lines) out.push_back(l.text);
    return out;
}

void log_line(LogLevel level, std::string_view msg) {
    if (g_capture) {
        g_capture->_lines.push_back({level, std::string(msg)});
        // With echo set the line goes on to stderr, not to an outer capture.
        if (!g_capture->_echo) return;
    }
    std::fprintf(stderr, "%.*s\n", int(msg.size()), msg.data());
}

void log_info(std::string_view msg) { log_line(LogLevel::info, msg); }
void log_warn(std::string_view msg) { log_line(LogLevel::warning, msg); }
void log_error(std::string_view msg) { log_line(LogLevel::error, msg); }

}  // namespace eng
