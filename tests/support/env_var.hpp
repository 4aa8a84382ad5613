#pragma once
// Sets an environment variable for one scope and puts the old value back: the variables are the
// whole test program's, and a test must leave them as it found them.
#include <cstdlib>
#include <string>

namespace test {

struct EnvVar {
    // nullptr unsets it.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (_had) setenv(_name, _old.c_str(), 1);
        else unsetenv(_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

}  // namespace test
