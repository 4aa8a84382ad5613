#pragma once
// Synchronous observer callbacks with scoped connections.
//
// A slot may disconnect itself or any other slot, connect new ones, emit again, or destroy the
// object that owns the signal while it is being called: the emit holds the slot list alive
// and skips every slot disconnected meanwhile. Slots connected during an emit wait for the
// next one. A Connection that outlives its signal is harmless.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {

struct SlotBase {
    bool connected = true;
};

struct SignalCore {
    int emitting = 0;    // nesting depth; dead slots are only dropped at depth 0
    bool dirty = false;  // a slot was disconnected during an emit
    virtual ~SignalCore() = default;
    virtual void compact() = 0;
};

}  // namespace detail

// Disconnects its slot when destroyed. Move-only; a default one is connected to nothing.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotBase> slot, std::weak_ptr<detail::SignalCore> core)
        : _slot(std::move(slot)), _core(std::move(core)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : _slot(std::move(o._slot)), _core(std::move(o._core)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            _slot = std::move(o._slot);
            _core = std::move(o._core);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto s = _slot.lock()) {
            s->connected = false;
            s.reset();
            if (auto c = _core.lock()) {
                if (c->emitting == 0)
                    c->compact();
                else
                    c->dirty = true;
            }
        }
        _slot.reset();
        _core.reset();
    }
    bool connected() const {
        auto s = _slot.lock();
        return s && s->connected;
    }

private:
    std::weak_ptr<detail::SlotBase> _slot;
    std::weak_ptr<detail::SignalCore> _core;
};

template <typename... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() : _core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (auto& s : _core->slots) s->connected = false;
    }

    [[nodiscard]] Connection connect(Fn fn) {
        if (_core->emitting == 0) _core->compact();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        _core->slots.push_back(slot);
        return Connection(slot, _core);
    }

    void emit(const Args&... args) const {
        // A slot may destroy this signal: work on our own reference to the list.
        std::shared_ptr<Core> core = _core;
        const size_t n = core->slots.size();
        ++core->emitting;
        struct Depth {
            Core& c;
            ~Depth() {
                if (--c.emitting == 0 && c.dirty) c.compact();
            }
        } depth{*core};
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Slot> s = core->slots[i];
            if (s->connected && s->fn) s->fn(args...);
        }
    }

    // Slots still connected (for tests and diagnostics).
    size_t size() const {
        size_t k = 0;
        for (const auto& s : _core->slots) k += s->connected ? 1 : 0;
        return k;
    }

private:
    struct Slot : detail::SlotBase {
        Fn fn;
    };
    struct Core : detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        void compact() override {
            dirty = false;
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
        }
    };

    std::shared_ptr<Core> _core;
};

}  // namespace eng
