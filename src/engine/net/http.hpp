#pragma once
// HTTP requests that complete on the main thread. Services hold an HttpClient&: the game
// gives them the curl client, tests a FakeHttpClient with scripted answers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

// Answered: the exchange finished, whatever the status. Unanswered: refused, timed out, a
// transport failure or an answer over the body cap. Not sent: the request could not be issued;
// send() says so by returning 0, so a callback sees it only if curl turns an address down late.
enum class HttpOutcome { answered, unanswered, not_sent };
const char* outcome_name(HttpOutcome o);

constexpr size_t HTTP_BODY_CAP = 4u << 20;    // saves and accounts
constexpr size_t HTTP_SMALL_CAP = 64u << 10;  // model replies and small answers

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, DELETE, HEAD, PATCH
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeout_s = 10.0;
    size_t max_body = HTTP_BODY_CAP;  // an answer body longer than this counts as unanswered
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::unanswered;
    int status = 0;           // only when answered
    std::string body;         // only when answered
    std::string error;        // why it was unanswered or not sent, for log lines
    bool answered() const { return outcome == HttpOutcome::answered; }
    bool ok() const { return answered() && status == 200; }

    static HttpResponse answer(int status, std::string body = "");
    static HttpResponse no_answer(std::string why = "no answer");
    static HttpResponse unsent(std::string why = "bad address");
};

using HttpId = uint64_t;
using HttpDone = std::function<void(const HttpResponse&)>;

// Holds the owner's life: a guarded callback runs only while the owner's token lives.
using HttpOwner = std::weak_ptr<const void>;

// True for an absolute http or https address with a host, no credentials and no blanks or
// control bytes.
bool valid_http_url(std::string_view url);
// Why a request cannot be issued (address, method or a header), "" when it can.
std::string http_unsendable(const HttpRequest& r);

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Starts a request. `done` runs exactly once, from poll() on the calling thread, unless the
    // request is cancelled or (guarded form) its owner is gone first; it never runs inside send.
    // A request that cannot be issued (see http_unsendable) returns 0 and never calls back: the
    // caller treats it as not sent at once.
    HttpId send(HttpRequest req, HttpDone done) { return start(std::move(req), std::move(done), false, {}); }
    HttpId send(HttpRequest req, HttpOwner owner, HttpDone done) {
        return start(std::move(req), std::move(done), true, std::move(owner));
    }
    // Stops a request; its callback never runs. False when it is unknown or already finished.
    virtual bool cancel(HttpId id) = 0;
    // Once a frame: moves transfers on and runs the callbacks of finished ones.
    virtual void poll() = 0;
    virtual size_t in_flight() const = 0;

protected:
    virtual HttpId start(HttpRequest req, HttpDone done, bool guarded, HttpOwner owner) = 0;
};

// The real client: libcurl's multi interface, driven from poll() without blocking.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;  // drops every request without calling back
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    bool cancel(HttpId id) override;
    void poll() override;
    size_t in_flight() const override;

    // Waits up to `ms` for network activity, then polls. For tools and tests, never the frame loop.
    void wait_and_poll(int ms);

private:
    HttpId start(HttpRequest req, HttpDone done, bool guarded, HttpOwner owner) override;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Scripted answers for tests. A route is a method and a URL: either the whole URL or, when
// it starts with "/", the part after the host; a route ending in "*" matches by prefix. The
// newest matching script wins; a request without one gets the fallback (unanswered).
class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        HttpId id;
        HttpRequest request;
    };

    void script(std::string_view method, std::string_view route, HttpResponse r);
    void script(std::string_view method, std::string_view route, int status, std::string body = "") {
        script(method, route, HttpResponse::answer(status, std::move(body)));
    }
    void set_fallback(HttpResponse r) { _fallback = std::move(r); }
    void clear_scripts() { _scripts.clear(); }

    // With auto_complete, poll() completes every waiting request with its script; without it,
    // requests wait for complete_now.
    bool auto_complete = true;
    bool complete_now(HttpId id);                   // with its script
    bool complete_now(HttpId id, HttpResponse r);   // with this answer
    int complete_all();

    bool cancel(HttpId id) override;
    void poll() override;
    size_t in_flight() const override { return _waiting.size(); }

    const std::vector<Sent>& sent() const { return _sent; }  // every request issued, in order
    const std::vector<HttpRequest>& refused() const { return _refused; }  // those that could not be
    std::vector<HttpId> waiting() const;
    const HttpRequest* request(HttpId id) const;
    int count(std::string_view method, std::string_view route) const;
    void clear_sent() { _sent.clear(); }

private:
    struct Waiting {
        HttpId id;
        HttpRequest request;
        HttpDone done;
        bool guarded;
        HttpOwner owner;
    };
    HttpId start(HttpRequest req, HttpDone done, bool guarded, HttpOwner owner) override;
    HttpResponse scripted(const HttpRequest& r) const;
    bool finish(size_t index, HttpResponse r);

    struct Script {
        std::string method, route;
        HttpResponse response;
    };
    std::vector<Script> _scripts;
    HttpResponse _fallback = HttpResponse::no_answer("no script for this route");
    std::vector<Waiting> _waiting;
    std::vector<Sent> _sent;
    std::vector<HttpRequest> _refused;
    HttpId _next = 1;
};

// Whether `route` (see FakeHttpClient) names `url`.
bool http_route_matches(std::string_view route, std::string_view url);

}  // namespace eng
