/*
 * Sends HTTP requests and hands their results to callbacks, either through libcurl's multi
 * interface or from scripted answers. Both clients pass a request through http_unsendable first; a
 * refused one gets id 0 and no callback. With curl, start() builds a Transfer owned by live, and
 * poll() lets curl work, turns finished transfers into Ready entries and then runs the callbacks.
 * The scripted client keeps requests in _waiting until they are completed or cancelled. In both, a
 * request leaves the pending list before its callback runs, so the callback may send or cancel.
 */
#include "engine/net/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/util/strings.hpp"

namespace eng {

const char* outcome_name(HttpOutcome o) {
    switch (o) {
        case HttpOutcome::answered: return "answered";
        case HttpOutcome::unanswered: return "unanswered";
        case HttpOutcome::not_sent: return "not sent";
    }
    return "?";
}

HttpResponse HttpResponse::answer(int status, std::string body) {
    HttpResponse r;
    r.outcome = HttpOutcome::answered;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse HttpResponse::no_answer(std::string why) {
    HttpResponse r;
    r.outcome = HttpOutcome::unanswered;
    r.error = std::move(why);
    return r;
}

HttpResponse HttpResponse::unsent(std::string why) {
    HttpResponse r;
    r.outcome = HttpOutcome::not_sent;
    r.error = std::move(why);
    return r;
}

namespace {

void curl_global() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as a control byte. An empty string passes, so callers test for that themselves.
bool clean_bytes(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return (unsigned char)c <= 0x20 || c == 0x7f; });
}

bool valid_method(std::string_view m) {
    return !m.empty() && m.size() <= 16 && std::all_of(m.begin(), m.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// start() joins the pair as "name: value", so a colon in the name would move the split, a line
// break in the value would end the header early and a zero byte would cut the C string.
bool valid_header(const std::pair<std::string, std::string>& h) {
    const auto& [name, value] = h;
    if (name.empty() || !clean_bytes(name) || name.find(':') != std::string::npos) return false;
    return value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos;
}

}  // namespace

std::string http_unsendable(const HttpRequest& r) {
    if (!valid_http_url(r.url)) return "bad address: " + r.url;
    if (!valid_method(r.method)) return "bad method: " + r.method;
    for (const auto& h : r.headers)
        if (!valid_header(h)) return "bad header: " + h.first;
    return "";
}

namespace {

// An unguarded request carries an empty weak_ptr, which also reads as expired, so the flag has to
// be looked at first.
bool owner_alive(bool guarded, const HttpOwner& owner) { return !guarded || !owner.expired(); }

bool was_sent(CURL* easy) {
    long request_bytes = 0;
    return curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &request_bytes) == CURLE_OK && request_bytes > 0;
}

}  // namespace

// Cheap tests on the text come first, then curl's own parser has to find a host. With three
// slashes after "http:" the authority starts at index 7, which holds a '/', so the empty host is
// caught before curl is asked.
bool valid_http_url(std::string_view url) {
    if (url.empty() || url.size() > 8192 || !clean_bytes(url)) return false;
    const std::string lo = lower(url.substr(0, 8));
    if (!starts_with(lo, "http://") && !starts_with(lo, "https://")) return false;
    const size_t authority = url.find("://") + 3;
    if (authority >= url.size() || std::string_view("/?#").find(url[authority]) != std::string_view::npos) return false;
    curl_global();
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK;
    char* host = nullptr;
    char* user = nullptr;
    if (ok) ok = curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    // An address never carries credentials.
    if (ok && curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK) ok = false;
    curl_free(host);
    curl_free(user);
    curl_url_cleanup(u);
    return ok;
}

bool http_route_matches(std::string_view route, std::string_view url) {
    std::string_view target = url;
    if (!route.empty() && route.front() == '/') {
        const size_t scheme = url.find("://");
        if (scheme == std::string_view::npos) return false;
        const size_t path = url.find_first_of("/?#", scheme + 3);
        target = path == std::string_view::npos ? std::string_view("/") : url.substr(path);
        if (!target.empty() && target.front() != '/') return false;
    }
    if (!route.empty() && route.back() == '*') return starts_with(target, route.substr(0, route.size() - 1));
    return target == route;
}

// ---------------------------------------------------------------- curl client

namespace {

// curl holds raw pointers into this struct (write target, error buffer, private pointer, request
// body), so it lives behind a unique_ptr and its address stays put when the map grows. It must be
// taken off the multi handle before it is destroyed.
struct Transfer {
    HttpId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string request_body;
    std::string body;
    size_t cap = 0;
    bool over_cap = false;
    HttpDone done;
    bool guarded = false;
    HttpOwner owner;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Runs inside curl_multi_perform, perhaps many times per answer. A body may fill the cap exactly:
// with cap 10 and 8 bytes stored, 2 more are kept, while 3 are refused whole. over_cap lets poll()
// tell this from other write errors.
size_t on_data(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    if (t->body.size() + len > t->cap) {
        t->over_cap = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->body.append(data, len);
    return len;
}

}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::unordered_map<HttpId, std::unique_ptr<Transfer>> live;
    struct Ready {
        HttpId id;
        HttpDone done;
        bool guarded;
        HttpOwner owner;
        HttpResponse response;
        bool cancelled = false;
    };
    std::vector<Ready> ready;    // the batch poll is calling back
    HttpId next = 1;
};

CurlHttpClient::CurlHttpClient() : _impl(std::make_unique<Impl>()) {
    curl_global();
    _impl->multi = curl_multi_init();
}

// Each easy handle has to leave the multi handle before ~Transfer cleans it up, and the multi
// handle goes last. When its creation failed, start() took no request, so live is empty.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : _impl->live) curl_multi_remove_handle(_impl->multi, t->easy);
    _impl->live.clear();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

HttpId CurlHttpClient::start(HttpRequest req, HttpDone done, bool guarded, HttpOwner owner) {
    if (!http_unsendable(req).empty() || !_impl->multi) return 0;
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return 0;
    const HttpId id = _impl->next++;
    t->id = id;
    t->cap = req.max_body;
    t->done = std::move(done);
    t->guarded = guarded;
    t->owner = std::move(owner);
    t->request_body = std::move(req.body);
    CURL* e = t->easy;
    // NaN, infinity, zero and negative values fall back to 10 seconds, and longer waits end at a
    // day. A tiny 0.0002 s rounds to 0 ms, which CURLOPT_TIMEOUT_MS reads as no limit, so it is
    // raised to 1.
    const double secs = std::isfinite(req.timeout_s) && req.timeout_s > 0 ? std::min(req.timeout_s, 86400.0) : 10.0;
    const long ms = std::max(1L, long(std::lround(secs * 1000.0)));
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // This machine's own servers are never reached through a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(req.max_body));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    const std::string& m = req.method;
    if (m == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // Setting the fields is what makes curl send a POST, so even an empty POST needs it. Other
        // methods with a body borrow that and replace the method name below. The size is explicit
        // because a body may hold zero bytes, and curl keeps the pointer, not a copy.
        if (m == "POST" || !t->request_body.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->request_body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request_body.c_str());
        }
        if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    }
    for (const auto& [name, value] : req.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(_impl->multi, e) != CURLM_OK) return 0;
    _impl->live.emplace(id, std::move(t));
    return id;
}

// A request in the batch that poll() is calling back is only flagged, not erased, because poll()
// is walking that vector by index.
bool CurlHttpClient::cancel(HttpId id) {
    auto it = _impl->live.find(id);
    if (it != _impl->live.end()) {
        curl_multi_remove_handle(_impl->multi, it->second->easy);
        _impl->live.erase(it);
        return true;
    }
    for (auto& r : _impl->ready)
        if (r.id == id && !r.cancelled) return r.cancelled = true;
    return false;
}

size_t CurlHttpClient::in_flight() const { return _impl->live.size(); }

void CurlHttpClient::poll() {
    if (!_impl->ready.empty()) return;  // a callback polled again: the outer poll finishes the batch
    std::vector<Impl::Ready> batch;
    int running = 0;
    if (!_impl->live.empty()) curl_multi_perform(_impl->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied now because curl_multi_remove_handle below invalidates the message.
        const CURLcode rc = msg->data.result;
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (rc == CURLE_OK && status > 0) {
            r = HttpResponse::answer(int(status), std::move(t->body));
        } else if (t->over_cap || rc == CURLE_FILESIZE_EXCEEDED) {
            r = HttpResponse::no_answer(strf("answer over %zu bytes", t->cap));
        } else if ((rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) && !was_sent(t->easy)) {
            // An answer that is no HTTP at all also ends as "unsupported protocol", but after
            // the request went out: that one was unanswered.
            r = HttpResponse::unsent(curl_easy_strerror(rc));
        } else {
            r = HttpResponse::no_answer(t->error[0] ? t->error : curl_easy_strerror(rc));
        }
        // A copy, because erase destroys the Transfer that holds the id.
        const HttpId id = t->id;
        batch.push_back({id, std::move(t->done), t->guarded, std::move(t->owner), std::move(r)});
        curl_multi_remove_handle(_impl->multi, t->easy);
        _impl->live.erase(id);
    }
    // Callbacks may send, cancel or poll; the batch stays visible so cancel() can still stop it.
    _impl->ready = std::move(batch);
    // The vector keeps its size during this loop, as a nested poll() returns at once. Cancellation
    // and owner are tested right before each call, since an earlier callback may have changed
    // both.
    for (size_t i = 0; i < _impl->ready.size(); ++i) {
        auto& r = _impl->ready[i];
        if (r.cancelled || !owner_alive(r.guarded, r.owner) || !r.done) continue;
        HttpDone done = std::move(r.done);
        HttpResponse resp = std::move(r.response);
        done(resp);
    }
    _impl->ready.clear();
}

// The first perform lets new transfers open their sockets, so that curl_multi_poll has something
// to wait on. With nothing live this returns without waiting.
void CurlHttpClient::wait_and_poll(int ms) {
    if (!_impl->live.empty()) {
        int running = 0;
        curl_multi_perform(_impl->multi, &running);
        curl_multi_poll(_impl->multi, nullptr, 0, std::max(0, ms), nullptr);
    }
    poll();
}

// ---------------------------------------------------------------- fake client

void FakeHttpClient::script(std::string_view method, std::string_view route, HttpResponse r) {
    _scripts.push_back({std::string(method), std::string(route), std::move(r)});
}

HttpResponse FakeHttpClient::scripted(const HttpRequest& req) const {
    for (auto it = _scripts.rbegin(); it != _scripts.rend(); ++it)
        if (it->method == req.method && http_route_matches(it->route, req.url)) return it->response;
    return _fallback;
}

HttpId FakeHttpClient::start(HttpRequest req, HttpDone done, bool guarded, HttpOwner owner) {
    if (!http_unsendable(req).empty()) {
        _refused.push_back(std::move(req));
        return 0;
    }
    const HttpId id = _next++;
    // A copy goes to the log before the request is moved into _waiting; cancelling or completing
    // it later leaves the log alone.
    _sent.push_back({id, req});
    _waiting.push_back({id, std::move(req), std::move(done), guarded, std::move(owner)});
    return id;
}

// index must be in range. The entry is moved out and erased before the callback, which may add to
// or erase from _waiting. The result tells whether the callback ran.
bool FakeHttpClient::finish(size_t index, HttpResponse r) {
    Waiting w = std::move(_waiting[index]);
    _waiting.erase(_waiting.begin() + long(index));
    // The same body cap as the real client, so callers see the same outcome.
    if (r.answered() && r.body.size() > w.request.max_body) r = HttpResponse::no_answer("answer over the cap");
    if (!owner_alive(w.guarded, w.owner) || !w.done) return false;
    w.done(r);
    return true;
}

// True means the id was waiting, even if its callback was skipped because the owner is gone.
bool FakeHttpClient::complete_now(HttpId id) {
    for (size_t i = 0; i < _waiting.size(); ++i)
        if (_waiting[i].id == id) {
            HttpResponse r = scripted(_waiting[i].request);
            finish(i, std::move(r));
            return true;
        }
    return false;
}

bool FakeHttpClient::complete_now(HttpId id, HttpResponse r) {
    for (size_t i = 0; i < _waiting.size(); ++i)
        if (_waiting[i].id == id) {
            finish(i, std::move(r));
            return true;
        }
    return false;
}

// With 1, 2 and 3 waiting, if the callback of 1 cancels 2 and sends 4, then 1 and 3 complete, the
// result is 2 and request 4 stays waiting.
int FakeHttpClient::complete_all() {
    int n = 0;
    // Only what waits now: requests sent by the callbacks wait for the next round.
    std::vector<HttpId> ids = waiting();
    for (HttpId id : ids) n += complete_now(id) ? 1 : 0;
    return n;
}

bool FakeHttpClient::cancel(HttpId id) {
    for (size_t i = 0; i < _waiting.size(); ++i)
        if (_waiting[i].id == id) {
            _waiting.erase(_waiting.begin() + long(i));
            return true;
        }
    return false;
}

void FakeHttpClient::poll() {
    if (auto_complete) complete_all();
}

std::vector<HttpId> FakeHttpClient::waiting() const {
    std::vector<HttpId> ids;
    for (const auto& w : _waiting) ids.push_back(w.id);
    return ids;
}

// The pointer leads into _sent, so the next successful send or clear_sent() can invalidate it.
const HttpRequest* FakeHttpClient::request(HttpId id) const {
    for (const auto& s : _sent)
        if (s.id == id) return &s.request;
    return nullptr;
}

// Counts issued requests whatever became of them, cancelled ones included; refused ones are not in
// _sent.
int FakeHttpClient::count(std::string_view method, std::string_view route) const {
    int n = 0;
    for (const auto& s : _sent) n += s.request.method == method && http_route_matches(route, s.request.url) ? 1 : 0;
    return n;
}

}  // namespace eng
