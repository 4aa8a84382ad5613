#pragma once
// The world's command-line options (set-up step 25). The null object reads none.
struct OptionsPort {
    virtual ~OptionsPort() = default;
    virtual void read_options() {}
};
