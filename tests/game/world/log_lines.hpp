#pragma once
// Reading a fixture's event log: the lines that start with one of some prefixes, in order.
#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> lines_starting(const std::vector<std::string>& log,
                                               const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        for (const std::string& p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                break;
            }
    return out;
}

}  // namespace test
