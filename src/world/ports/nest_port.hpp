#pragma once
// The nest (the lazy screen "nest_screen"): the nest station opens it.
struct NestPort {
    virtual ~NestPort() = default;
    virtual void open_nest() = 0;
};
