#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { info, warning, error };

// Lines go to stderr as they are, so their texts can be matched exactly.
void log_info(std::string_view msg);
void log_warn(std::string_view msg);
void log_error(std::string_view msg);

// While one exists, lines are collected (and kept off stderr unless echo is set).
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    bool contains(std::string_view part) const;
    std::vector<std::string> texts() const;
    void clear() { _lines.clear(); }

private:
    friend void log_line(LogLevel, std::string_view);
    std::vector<Line> _lines;
    bool _echo;
    LogCapture* _prev;
};

void log_line(LogLevel level, std::string_view msg);

}  // namespace eng
