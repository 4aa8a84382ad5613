/*
 * Runs a real HTTP server on the loopback address inside the test program, so client code can be
 * tested over true sockets. A test sets replies by method and target; the server's handler looks
 * them up, logs what arrived and answers, with 404 where nothing was set. Requests are handled
 * away from the test's thread, so the reply table and the log share one mutex. A separate helper
 * finds a free port number.
 */
#include "support/http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <strings.h>
#include <thread>

namespace test {

// `mu` guards `replies` and `log`, which both the test and the handler touch. `stopping` is atomic
// instead, as the handler reads it while waiting without the lock.
struct HttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::atomic<bool> stopping{false};
    mutable std::mutex mu;
    std::map<std::string, Reply> replies;  // "METHOD target"
    std::vector<Received> log;
};

// Header names compare without regard to case. An absent header and an empty one both give "", so
// has() is there to tell them apart.
std::string HttpServer::Received::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return "";
}

bool HttpServer::Received::has(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
    return false;
}

HttpServer::HttpServer() : _impl(std::make_unique<Impl>()) {
    Impl* impl = _impl.get();
    auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
        Reply reply{404, "no route", "text/plain", 0};
        {
            // Held for the logging and the lookup but not for the delay, so a slow reply does not
            // block other requests, on() or received(). The request is in the log before its reply
            // goes out.
            std::lock_guard<std::mutex> lock(impl->mu);
            Received r{req.method, req.target, req.body, {}};
            for (const auto& [k, v] : req.headers) {
                // The server adds these itself; they were never sent.
                if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") continue;
                r.headers.emplace(k, v);
            }
            impl->log.push_back(std::move(r));
            auto it = impl->replies.find(req.method + " " + req.target);
            if (it != impl->replies.end()) reply = it->second;
        }
        // Waits in steps of 10 ms so that a shutdown can cut it short. A delay of 25 takes three
        // steps, about 30 ms.
        for (int waited = 0; waited < reply.delay_ms && !impl->stopping; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.status = reply.status;
        if (!reply.chunked) return res.set_content(reply.body, reply.content_type.c_str());
        // The provider is called after this handler has returned and `reply` is gone, so the body
        // is kept alive by a shared pointer.
        auto body = std::make_shared<std::string>(reply.body);
        res.set_chunked_content_provider(reply.content_type, [body](size_t offset, httplib::DataSink& sink) {
            // Pieces of at most 4096 bytes: a body of 10000 goes out as 4096, 4096 and 1808, and
            // the call after that ends the stream.
            if (offset < body->size()) sink.write(body->data() + offset, std::min<size_t>(4096, body->size() - offset));
            else sink.done();
            return true;
        });
    };
    impl->server.Get(".*", handler);
    impl->server.Post(".*", handler);
    impl->server.Put(".*", handler);
    impl->server.Delete(".*", handler);
    impl->server.Patch(".*", handler);
    // One request per connection, so no idle connection is kept open for a next one.
    impl->server.set_keep_alive_max_count(1);
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so port() and base() are settled when the
    // constructor returns. If binding failed there is no thread and up() is false.
    if (impl->port > 0) impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
}

HttpServer::~HttpServer() {
    // Set first, so that handlers still waiting out a delay leave their loop soon and the join is
    // not held up by them.
    _impl->stopping = true;
    _impl->server.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

bool HttpServer::up() const { return _impl->port > 0; }
int HttpServer::port() const { return _impl->port; }
std::string HttpServer::base() const { return "http://127.0.0.1:" + std::to_string(_impl->port); }

void HttpServer::on(const std::string& method, const std::string& target, Reply reply) {
    std::lock_guard<std::mutex> lock(_impl->mu);
    // Setting the same method and target again replaces the earlier reply.
    _impl->replies[method + " " + target] = std::move(reply);
}

std::vector<HttpServer::Received> HttpServer::received() const {
    std::lock_guard<std::mutex> lock(_impl->mu);
    // Returns a copy made under the lock, so the caller can read it while more requests arrive.
    return _impl->log;
}

// Binding to port 0 lets the system pick, and getsockname tells which it picked. The socket is
// closed before returning, so the number is free but not reserved. Failure gives -1.
int free_tcp_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

}  // namespace test
