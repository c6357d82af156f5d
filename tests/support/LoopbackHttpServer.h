#pragma once
// LoopbackHttpServer: a small HTTP/1.1 server for tests. It listens on 127.0.0.1 only, on
// a free port chosen by the system, and serves canned responses per path from one
// background thread. A test creates it, sets responses, points the code under test at
// Url("/path?query") and afterwards checks which requests arrived. Destroying the server
// stops it: open connections are closed and the thread is joined.
//
//   LoopbackHttpServer server;
//   ASSERT_TRUE(server.IsRunning());
//   server.SetResponse("/api/thing", LoopbackHttpServer::JsonReply(R"({"a":1})"));
//   ... request server.Url("/api/thing?x=1") ...
//   EXPECT_EQ(server.Requests().at(0).Query, "x=1");
//
// Every connection carries one request and is closed after the reply ("Connection: close").
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer {
public:
    enum class Behaviour {
        Answer,      // sends the response, after DelaySeconds
        NeverAnswer, // reads the request and holds the connection open without a reply until stopped
        CloseAtOnce, // reads the request and closes the connection without a reply
    };

    struct Response {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
        Behaviour Mode = Behaviour::Answer;
        double DelaySeconds = 0.0;
        // False: no Content-Length header; the body ends when the connection closes.
        bool SendContentLength = true;
        // Further header lines, e.g. {"Location", "/elsewhere"}.
        std::vector<std::pair<std::string, std::string>> Headers;
    };

    struct Request {
        std::string Method; // "GET"
        std::string Target; // path and query exactly as sent: "/a/b?x=1"
        std::string Path;   // "/a/b"
        std::string Query;  // "x=1" (without '?'); empty when there is none
        std::vector<std::pair<std::string, std::string>> Headers; // names in lower case
        std::string Body;

        // Value of the first header with this name (any case); empty when absent.
        std::string Header(std::string_view name) const;
    };

    // Ready-made responses.
    static Response Reply(int status, std::string body, std::string contentType = "application/json");
    static Response JsonReply(std::string body, int status = 200);
    static Response NeverAnswer();
    static Response CloseAtOnce();

    // Binds 127.0.0.1 on a free port and starts serving. Check IsRunning().
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when the socket could not be opened (then Port() is 0).
    bool IsRunning() const { return _thread.joinable(); }
    int Port() const { return _port; }
    // "http://127.0.0.1:PORT" + pathAndQuery (a leading '/' is added when missing).
    std::string Url(const std::string& pathAndQuery) const;

    // The response for requests whose path (without query) is exactly path.
    void SetResponse(const std::string& path, Response response);
    // The response for every other path; initially 404 with an empty body.
    void SetDefaultResponse(Response response);

    // Requests received so far, in arrival order (recorded once the request is complete).
    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;
    // Waits until at least count requests have arrived; false when maxSeconds pass first.
    bool WaitForRequests(std::size_t count, double maxSeconds) const;
    // Connections currently open (accepted and not yet closed by either side).
    std::size_t OpenConnections() const;

    // Closes every connection and joins the thread. Safe to call twice; the destructor calls it.
    void Stop();

private:
    struct Connection;

    void Run();
    const Response& ResponseFor(const std::string& path) const; // _lock held
    void Record(Request request);

    int _listenFd = -1;
    int _wakeRead = -1;
    int _wakeWrite = -1;
    int _port = 0;
    std::thread _thread;

    mutable std::mutex _lock;
    mutable std::condition_variable _changed;
    std::map<std::string, Response> _responses;
    Response _defaultResponse;
    std::vector<Request> _requests;
    std::size_t _openConnections = 0;
};
