#pragma once
// Synchronous signals. A slot may connect, disconnect (itself or others) or destroy the
// signal's owner while the signal is being emitted: slots are only marked dead during an
// emit and swept afterwards, and slots added during an emit first run on the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void drop(uint64_t id) = 0;
};
}  // namespace detail

// Ends the link when it goes out of scope (or on disconnect()); a no-op once the signal is gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : _core(std::move(core)), _id(id) {}
    ~Connection() { disconnect(); }
    Connection(Connection&& o) noexcept : _core(std::move(o._core)), _id(o._id) { o._id = 0; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            _core = std::move(o._core);
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void disconnect() {
        if (_id == 0) return;
        if (auto c = _core.lock()) c->drop(_id);
        _core.reset();
        _id = 0;
    }
    // Keeps the link for the signal's whole life.
    void release() {
        _core.reset();
        _id = 0;
    }
    bool connected() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<detail::SignalCore> _core;
    uint64_t _id = 0;
};

// A lifetime token: the weak handle of anything that can die before a callback runs.
using Life = std::weak_ptr<const void>;

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() : _core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Fn fn) { return add(std::move(fn), Life{}, false); }
    // The slot is skipped and dropped once `life` has expired, so the receiver can go away
    // without holding a connection; the id serves disconnect().
    uint64_t connect(Life life, Fn fn) {
        Connection c = add(std::move(fn), std::move(life), true);
        const uint64_t id = _core->next_id - 1;
        c.release();
        return id;
    }
    void disconnect(uint64_t id) { _core->drop(id); }

    void emit(Args... args) {
        std::shared_ptr<Core> core = _core;  // survives the signal's owner dying in a slot
        const size_t n = core->slots.size();
        ++core->depth;
        for (size_t i = 0; i < n; ++i) {
            Slot* s = core->slots[i].get();
            if (!s->on) continue;
            if (s->tracked && s->life.expired()) {
                s->on = false;
                core->dirty = true;
                continue;
            }
            s->fn(args...);
        }
        if (--core->depth == 0 && core->dirty) core->sweep();
    }
    void operator()(Args... args) { emit(args...); }

    size_t slot_count() const {
        size_t n = 0;
        for (auto& s : _core->slots)
            if (s->on && !(s->tracked && s->life.expired())) ++n;
        return n;
    }
    void disconnect_all() {
        for (auto& s : _core->slots) s->on = false;
        _core->dirty = true;
        if (_core->depth == 0) _core->sweep();
    }

private:
    struct Slot {
        uint64_t id;
        Fn fn;
        Life life;
        bool tracked;
        bool on = true;
    };
    struct Core final : detail::SignalCore {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t next_id = 1;
        int depth = 0;
        bool dirty = false;
        void drop(uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id) {
                    s->on = false;
                    dirty = true;
                }
            if (depth == 0) sweep();
        }
        void sweep() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->on; });
            dirty = false;
        }
    };

    Connection add(Fn fn, Life life, bool tracked) {
        auto s = std::make_unique<Slot>(Slot{_core->next_id++, std::move(fn), std::move(life), tracked});
        const uint64_t id = s->id;
        _core->slots.push_back(std::move(s));
        return Connection(_core, id);
    }

    std::shared_ptr<Core> _core;
};

}  // namespace eng
