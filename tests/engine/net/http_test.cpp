#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/http.hpp"
#include "support/http_server.hpp"

namespace {

using eng::HttpOutcome;
using eng::HttpRequest;
using eng::HttpResponse;

struct Done {
    std::optional<HttpResponse> response;
    std::thread::id thread;
    int calls = 0;
};

eng::HttpDone record(Done& d) {
    return [&d](const HttpResponse& r) {
        d.response = r;
        d.thread = std::this_thread::get_id();
        ++d.calls;
    };
}

// Polls the real client until every request finished or the deadline passes.
void pump(eng::CurlHttpClient& http, int max_ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    do {
        http.wait_and_poll(20);
    } while (http.in_flight() > 0 && std::chrono::steady_clock::now() < until);
    http.poll();
}

HttpRequest get(std::string url, double timeout_s = 4.0) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeout_s = timeout_s;
    return r;
}

// A loopback server that reads the request and answers each connection with bytes that are no
// HTTP at all.
class GarbageServer {
public:
    explicit GarbageServer(std::string reply) : _reply(std::move(reply)) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(_fd, 4) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        _port = ntohs(a.sin_port);
        _thread = std::thread([this] {
            for (int c; (c = ::accept(_fd, nullptr, nullptr)) >= 0;) {
                char buf[4096];
                if (::recv(c, buf, sizeof buf, 0) > 0) _got_request = true;
                (void)!::send(c, _reply.data(), _reply.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~GarbageServer() {
        if (_fd >= 0) ::shutdown(_fd, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) ::close(_fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/x"; }
    bool got_request() const { return _got_request; }
    int port() const { return _port; }

private:
    std::string _reply;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _got_request{false};
    std::thread _thread;
};

// A request that went out and got garbage back was sent: it is unanswered, never "not sent".
TEST(CurlHttpGarbage, AnswerThatIsNoHttpIsUnanswered) {
    for (const std::string reply : {std::string("SSH-2.0-OpenSSH_9.2\r\n"), std::string("\0\x01\x02garbage", 10),
                                    std::string("HTTP/9 banana\r\n\r\n")}) {
        GarbageServer garbage(reply);
        ASSERT_GT(garbage.port(), 0);
        eng::CurlHttpClient http;
        Done d;
        ASSERT_NE(http.send(get(garbage.url()), record(d)), 0u);
        pump(http);
        ASSERT_EQ(d.calls, 1);
        EXPECT_TRUE(garbage.got_request());
        EXPECT_EQ(d.response->outcome, HttpOutcome::unanswered) << d.response->error;
    }
}

TEST(HttpUrl, OnlyAbsoluteHttpAddressesWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8095", true},
        {"https://example.org/a?b=c", true},
        {"HTTP://LOCALHOST/x", true},
        {"http://[::1]:80/", true},
        {"", false},
        {"127.0.0.1:8095", false},
        {"ftp://host/file", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http:///path", false},
        {"http://host name/", false},
        {"http://host/\npath", false},
        {"http://user:secret@host/", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::valid_http_url(c.url), c.ok) << c.url;
}

TEST(HttpRoute, WholeUrlPathAndPrefix) {
    EXPECT_TRUE(eng::http_route_matches("/save?char=a1", "http://h:1/save?char=a1"));
    EXPECT_FALSE(eng::http_route_matches("/save", "http://h:1/save?char=a1"));
    EXPECT_TRUE(eng::http_route_matches("/island/*", "http://h/island/ABC"));
    EXPECT_TRUE(eng::http_route_matches("http://h/v1/models", "http://h/v1/models"));
    EXPECT_TRUE(eng::http_route_matches("/", "http://h"));
    EXPECT_FALSE(eng::http_route_matches("/x", "not a url"));
}

class CurlHttp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.up()); }
    test::HttpServer server;
    eng::CurlHttpClient http;
};

TEST_F(CurlHttp, OutcomesOnTheMainThread) {
    server.on("GET", "/version", {200, R"({"version":"1.2.3"})"});
    const int closed = test::free_tcp_port();
    ASSERT_GT(closed, 0);
    Done ok, missing, refused, bad;
    EXPECT_NE(http.send(get(server.url("/version")), record(ok)), 0u);
    http.send(get(server.url("/nothing-here")), record(missing));
    http.send(get("http://127.0.0.1:" + std::to_string(closed) + "/version"), record(refused));
    // Not sent is known at once, and nothing calls back later.
    EXPECT_EQ(http.send(get("not an address"), record(bad)), 0u);
    HttpRequest bad_header = get(server.url("/version"));
    bad_header.headers = {{"X-A", "1\r\nX-Injected: 1"}};
    EXPECT_EQ(http.send(bad_header, record(bad)), 0u);
    HttpRequest bad_method = get(server.url("/version"));
    bad_method.method = "GET /x";
    EXPECT_EQ(http.send(bad_method, record(bad)), 0u);
    EXPECT_NE(eng::http_unsendable(bad_header), "");
    pump(http);
    EXPECT_EQ(bad.calls, 0);
    const auto main = std::this_thread::get_id();
    for (Done* d : {&ok, &missing, &refused}) {
        ASSERT_EQ(d->calls, 1);
        EXPECT_EQ(d->thread, main);
    }
    EXPECT_EQ(ok.response->outcome, HttpOutcome::answered);
    EXPECT_EQ(ok.response->status, 200);
    EXPECT_EQ(ok.response->body, R"({"version":"1.2.3"})");
    EXPECT_TRUE(ok.response->ok());
    EXPECT_EQ(missing.response->outcome, HttpOutcome::answered);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_FALSE(missing.response->ok());
    EXPECT_EQ(refused.response->outcome, HttpOutcome::unanswered);
    EXPECT_EQ(server.received().size(), 2u);
}

TEST_F(CurlHttp, TimeOutIsUnanswered) {
    server.on("POST", "/slow", {200, "late", "text/plain", 3000});
    HttpRequest r = get(server.url("/slow"), 0.3);
    r.method = "POST";
    r.body = "{}";
    Done d;
    const auto t0 = std::chrono::steady_clock::now();
    http.send(r, record(d));
    pump(http);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.response->outcome, HttpOutcome::unanswered);
    EXPECT_LT(ms, 2500);
}

TEST_F(CurlHttp, MethodsHeadersAndBodiesReachTheServer) {
    server.on("POST", "/save?char=a1", {409, R"({"why":"newer"})"});
    server.on("DELETE", "/save?char=a1", {200, ""});
    HttpRequest post = get(server.url("/save?char=a1"));
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}, {"X-Quarrow-Force", "1"}};
    post.body = R"({"name":"Éla","hp":3})";
    HttpRequest del = get(server.url("/save?char=a1"));
    del.method = "DELETE";
    Done p, d;
    http.send(post, record(p));
    http.send(del, record(d));
    pump(http);
    ASSERT_EQ(p.calls, 1);
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(p.response->status, 409);
    EXPECT_EQ(p.response->body, R"({"why":"newer"})");
    EXPECT_EQ(d.response->status, 200);
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    const auto& gp = got[0].method == "POST" ? got[0] : got[1];
    const auto& gd = got[0].method == "POST" ? got[1] : got[0];
    EXPECT_EQ(gp.target, "/save?char=a1");
    EXPECT_EQ(gp.body, post.body);
    EXPECT_EQ(gp.header("Content-Type"), "application/json");
    EXPECT_EQ(gp.header("X-Quarrow-Force"), "1");
    EXPECT_FALSE(gp.has("Expect"));
    EXPECT_EQ(gd.method, "DELETE");
    EXPECT_EQ(gd.body, "");
    EXPECT_FALSE(gd.has("Content-Type"));
    EXPECT_FALSE(gd.has("Authorization"));
}

TEST_F(CurlHttp, AnswerOverTheBodyCapIsUnanswered) {
    // With a length up front and without one (chunked), where only counting the bytes helps.
    server.on("GET", "/big", {200, std::string(70000, 'x'), "text/plain"});
    server.on("GET", "/stream", {200, std::string(70000, 'y'), "text/plain", 0, true});
    Done small, streamed, large, exact;
    for (const char* target : {"/big", "/stream"}) {
        HttpRequest capped = get(server.url(target));
        capped.max_body = eng::HTTP_SMALL_CAP;
        http.send(capped, record(target[1] == 'b' ? small : streamed));
    }
    http.send(get(server.url("/stream")), record(large));
    HttpRequest at_cap = get(server.url("/big"));
    at_cap.max_body = 70000;
    http.send(at_cap, record(exact));
    pump(http);
    for (Done* d : {&small, &streamed}) {
        ASSERT_EQ(d->calls, 1);
        EXPECT_EQ(d->response->outcome, HttpOutcome::unanswered);
        EXPECT_EQ(d->response->body, "");
    }
    ASSERT_EQ(large.calls, 1);
    EXPECT_EQ(large.response->body, std::string(70000, 'y'));
    ASSERT_EQ(exact.calls, 1);
    EXPECT_EQ(exact.response->body.size(), 70000u);
}

TEST_F(CurlHttp, CancelAndGoneOwnersNeverCallBack) {
    server.on("GET", "/v1/models", {200, "[]", "application/json", 100});
    Done cancelled, orphan, kept;
    const auto id = http.send(get(server.url("/v1/models")), record(cancelled));
    auto owner = std::make_shared<int>(1);
    http.send(get(server.url("/v1/models")), owner, record(orphan));
    auto keeper = std::make_shared<int>(2);
    http.send(get(server.url("/v1/models")), keeper, record(kept));
    EXPECT_TRUE(http.cancel(id));
    EXPECT_FALSE(http.cancel(id));
    owner.reset();
    pump(http);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(orphan.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(http.in_flight(), 0u);
}

TEST(FakeHttp, ScriptsRoutesAndManualCompletion) {
    eng::FakeHttpClient http;
    http.script("GET", "/version", 200, R"({"version":"9.0.0"})");
    http.script("GET", "/island/*", 404);
    http.script("GET", "/island/ABCDEF", 200, "{}");  // the newer script wins
    http.script("POST", "/log", HttpResponse::no_answer());
    Done v, island, other, log, unscripted, bad;
    http.send(get("http://pc:8095/version"), record(v));
    http.send(get("http://pc:8095/island/ABCDEF"), record(island));
    http.send(get("http://pc:8095/island/ZZZ"), record(other));
    HttpRequest post = get("http://pc:8095/log");
    post.method = "POST";
    http.send(post, record(log));
    http.send(get("http://pc:8095/chars"), record(unscripted));
    EXPECT_EQ(http.send(get("::"), record(bad)), 0u);
    EXPECT_EQ(http.in_flight(), 5u);
    EXPECT_EQ(http.sent().size(), 5u);  // the bad address was never issued
    ASSERT_EQ(http.refused().size(), 1u);
    EXPECT_EQ(http.refused()[0].url, "::");
    http.poll();
    EXPECT_EQ(v.response->body, R"({"version":"9.0.0"})");
    EXPECT_EQ(island.response->status, 200);
    EXPECT_EQ(other.response->status, 404);
    EXPECT_EQ(log.response->outcome, HttpOutcome::unanswered);
    EXPECT_EQ(unscripted.response->outcome, HttpOutcome::unanswered);
    EXPECT_EQ(bad.calls, 0);
    EXPECT_EQ(http.count("GET", "/island/*"), 2);

    http.auto_complete = false;
    Done later, owned;
    const auto id = http.send(get("http://pc:8095/version"), record(later));
    auto owner = std::make_shared<int>(0);
    const auto id2 = http.send(get("http://pc:8095/version"), owner, record(owned));
    http.poll();
    EXPECT_EQ(later.calls, 0);
    EXPECT_EQ(http.waiting(), (std::vector<eng::HttpId>{id, id2}));
    EXPECT_EQ(http.request(id)->url, "http://pc:8095/version");
    EXPECT_TRUE(http.complete_now(id, HttpResponse::answer(503)));
    EXPECT_EQ(later.response->status, 503);
    owner.reset();
    EXPECT_TRUE(http.complete_now(id2));
    EXPECT_EQ(owned.calls, 0);
    EXPECT_FALSE(http.complete_now(id2));
}

TEST(FakeHttp, CapCancelAndChainedRequests) {
    eng::FakeHttpClient http;
    http.script("POST", "/v1/chat/completions", 200, std::string(eng::HTTP_SMALL_CAP + 1, 'x'));
    HttpRequest chat = get("http://127.0.0.1:1234/v1/chat/completions");
    chat.method = "POST";
    chat.max_body = eng::HTTP_SMALL_CAP;
    Done capped, cancelled, chained;
    http.send(chat, record(capped));
    const auto id = http.send(chat, record(cancelled));
    EXPECT_TRUE(http.cancel(id));
    http.poll();
    EXPECT_EQ(capped.response->outcome, HttpOutcome::unanswered);
    EXPECT_EQ(cancelled.calls, 0);
    // A request sent from a callback waits for the next poll, as with the real client.
    http.script("GET", "/a", 200, "a");
    int hops = 0;
    http.send(get("http://h/a"), [&](const HttpResponse&) {
        ++hops;
        http.send(get("http://h/a"), record(chained));
    });
    http.poll();
    EXPECT_EQ(hops, 1);
    EXPECT_EQ(chained.calls, 0);
    http.poll();
    EXPECT_EQ(chained.calls, 1);
}

}  // namespace
