#pragma once
// The shared save as the screens see it. Until the save server has a client this is the "off"
// side of it: no pull reaches anything, the character list is this device's, and deletions meant
// for the server wait in the pending queue. The screens hold it through Services; tests hand in
// fakes that answer late.
#include <functional>
#include <string>
#include <string_view>

#include "engine/util/json.hpp"

struct Services;

class CloudSave {
public:
    using Done = std::function<void(bool changed)>;
    static constexpr std::string_view PENDING = "cloud_pending.json";  // in the user folder

    explicit CloudSave(Services& services) : _s(services) {}
    virtual ~CloudSave() = default;

    virtual bool on() const { return false; }
    // This device's rows (the account's dead runs fallen), newest first, each with `local` true
    // and `remote` false.
    virtual eng::Json merged_chars() const;
    // The parsed save at path ("" the current character's), or null when missing or no object.
    eng::Json local_save(std::string_view path = "") const;
    // Answer done exactly once; off, at once and unchanged.
    virtual void pull(Done done);
    virtual void pull_save(Done done, std::string_view id);
    // Queues the server deletion of a character in the pending file; false when the queue could
    // not be written.
    virtual bool delete_remote(std::string_view id);
    // The ids queued for deletion on the server.
    eng::Json queued_deletions() const;
    // Uploads the current character; off, nothing is sent.
    virtual void push() {}
    // A newer game version the server offers, "" when none is known; and where to fetch it.
    virtual std::string update_version() const { return {}; }
    virtual std::string apk_url() const { return {}; }

    bool chars_loaded = false;
    std::string status;
    bool force_next = false;  // the next upload goes forced (a new character's first)

    // The account's ended hardcore runs.
    eng::Json dead_runs() const;

protected:
    std::string _pending_path() const;
    Services& _s;
};
