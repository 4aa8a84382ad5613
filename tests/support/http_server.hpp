#pragma once
// A loopback HTTP server on its own thread for tests of HTTP clients: scripted replies per
// method and target, every request recorded. Binds 127.0.0.1 on a port the system picks.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

class HttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
        int delay_ms = 0;      // cut short when the server stops
        bool chunked = false;  // sent without a length up front
    };
    struct Received {
        std::string method, target, body;
        std::multimap<std::string, std::string> headers;  // as the client sent them
        std::string header(const std::string& name) const;  // "" when absent; names match case-blind
        bool has(const std::string& name) const;
    };

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool up() const;
    int port() const;
    std::string base() const;                       // "http://127.0.0.1:PORT"
    std::string url(const std::string& target) const { return base() + target; }

    // The reply to `method` on `target` (path and query as sent); others get 404 "no route".
    void on(const std::string& method, const std::string& target, Reply reply);
    std::vector<Received> received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// A loopback port with nothing listening on it (bound, read and closed again).
int free_tcp_port();

}  // namespace test
