/*
 * One background thread runs a poll loop that owns each socket and its connection record; the
 * test's thread only meets it at the data behind _lock and at the wake pipe. A connection is read
 * until its head and body are complete, the request is recorded, and the response chosen for its
 * path is then sent, held back or replaced by a close. Responses must be set before the request
 * that needs them completes, because the choice is made at that moment. Stop writes to the pipe,
 * which ends the loop, and then joins.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t MaxHeaderBytes = 64 * 1024;
constexpr std::size_t MaxRequestBody = 1024 * 1024;
constexpr std::size_t MaxConnections = 64;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Written as a negated comparison so that NaN gives zero too, like negative values. The cap of one
// hour keeps the conversion to clock ticks from overflowing: 7200 becomes 3600.
Clock::duration Seconds(double seconds) {
    if (!(seconds > 0.0)) return Clock::duration::zero();
    seconds = std::min(seconds, 3600.0);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Setting the descriptor to -1 makes a second call do nothing, which Stop relies on when it runs
// twice.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Parses the head of a request (everything before the blank line). False when malformed.
bool ParseHead(std::string_view head, LoopbackHttpServer::Request& out) {
    // For "GET /a/b?x=1 HTTP/1.1" the spaces are at 3 and 12, so the target is the 8 characters
    // between them. The text after the second space is not checked. Without any line break the
    // head is a request line alone, which is accepted.
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' ');
    if (sp1 == std::string_view::npos) return false;
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos) return false;
    out.Method = std::string(line.substr(0, sp1));
    out.Target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    const std::size_t q = out.Target.find('?');
    // With no '?' q is npos, and the path is the whole target.
    out.Path = out.Target.substr(0, q);
    out.Query = q == std::string::npos ? std::string() : out.Target.substr(q + 1);
    if (lineEnd == std::string_view::npos) return true;
    std::string_view rest = head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view header = rest.substr(0, end);
        const std::size_t colon = header.find(':');
        // Only the first colon splits, so "Host: a:80" gives "host" and "a:80". A line without a
        // colon is skipped and does not fail the request.
        if (colon != std::string_view::npos) {
            out.Headers.emplace_back(Lower(Trim(header.substr(0, colon))), std::string(Trim(header.substr(colon + 1))));
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 2);
    }
    return true;
}

std::string BuildReply(const LoopbackHttpServer::Response& r) {
    std::string out = "HTTP/1.1 " + std::to_string(r.Status) + " " + ReasonPhrase(r.Status) + "\r\n";
    if (!r.ContentType.empty()) out += "Content-Type: " + r.ContentType + "\r\n";
    // Counts bytes of the body, so "{}" gives 2. Extra headers are appended below as given,
    // without being merged with the generated ones.
    if (r.SendContentLength) out += "Content-Length: " + std::to_string(r.Body.size()) + "\r\n";
    for (const auto& [name, value] : r.Headers) out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += r.Body;
    return out;
}

} // namespace

// Used by the server thread alone, so it needs no lock. An answered request moves from Reading
// through Waiting to Writing and is then closed; one that is never answered goes from Reading to
// Holding.
struct LoopbackHttpServer::Connection {
    enum class State { Reading, Waiting, Writing, Holding };

    int Fd = -1;
    State Phase = State::Reading;
    std::string In;
    std::string Out;
    std::size_t Sent = 0;
    Clock::time_point SendAt;
};

std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    // ParseHead stores names in lower case, so lowering the wanted name is enough for a match in
    // any case.
    const std::string key = Lower(name);
    for (const auto& [n, v] : Headers) {
        if (n == key) return v;
    }
    return {};
}

LoopbackHttpServer::Response LoopbackHttpServer::Reply(int status, std::string body, std::string contentType) {
    Response r;
    r.Status = status;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::JsonReply(std::string body, int status) {
    return Reply(status, std::move(body), "application/json");
}

LoopbackHttpServer::Response LoopbackHttpServer::NeverAnswer() {
    Response r;
    r.Mode = Behaviour::NeverAnswer;
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::CloseAtOnce() {
    Response r;
    r.Mode = Behaviour::CloseAtOnce;
    return r;
}

// Each failure returns before the thread starts, which is what IsRunning reports; descriptors
// opened by then stay in their members until Stop closes them.
LoopbackHttpServer::LoopbackHttpServer() {
    _defaultResponse = Reply(404, "", "text/plain");

    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    _wakeRead = wake[0];
    _wakeWrite = wake[1];

    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (_listenFd < 0) return;
    const int one = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0; // any free port
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // Binding to port 0 lets the system choose, so getsockname has to read the real port back.
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(_listenFd, 16) != 0 ||
        ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        CloseFd(_listenFd);
        return;
    }
    _port = ntohs(addr.sin_port);
    // Started last, because Run reads the descriptors without the lock.
    _thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

// The byte makes the read end of the pipe readable, which wakes a poll that may have no timeout.
// The join comes before the closes, so Run never polls a descriptor that is already closed.
void LoopbackHttpServer::Stop() {
    if (_thread.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(_wakeWrite, &byte, 1);
        _thread.join();
    }
    CloseFd(_listenFd);
    CloseFd(_wakeRead);
    CloseFd(_wakeWrite);
}

std::string LoopbackHttpServer::Url(const std::string& pathAndQuery) const {
    std::string url = "http://127.0.0.1:" + std::to_string(_port);
    if (pathAndQuery.empty() || pathAndQuery.front() != '/') url += '/';
    return url + pathAndQuery;
}

// Affects requests that complete later; a reply already built for a connection is not changed.
void LoopbackHttpServer::SetResponse(const std::string& path, Response response) {
    std::lock_guard<std::mutex> guard(_lock);
    _responses[path] = std::move(response);
}

void LoopbackHttpServer::SetDefaultResponse(Response response) {
    std::lock_guard<std::mutex> guard(_lock);
    _defaultResponse = std::move(response);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _requests;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _requests.size();
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, double maxSeconds) const {
    std::unique_lock<std::mutex> guard(_lock);
    // The wait releases the lock so that Record can add requests. If enough have arrived already,
    // or count is 0, it returns true at once.
    return _changed.wait_for(guard, Seconds(maxSeconds), [&] { return _requests.size() >= count; });
}

std::size_t LoopbackHttpServer::OpenConnections() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _openConnections;
}

// The reference points into data that SetResponse and SetDefaultResponse overwrite, so Run copies
// it before releasing the lock.
const LoopbackHttpServer::Response& LoopbackHttpServer::ResponseFor(const std::string& path) const {
    const auto it = _responses.find(path);
    return it == _responses.end() ? _defaultResponse : it->second;
}

void LoopbackHttpServer::Record(Request request) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _requests.push_back(std::move(request));
    }
    _changed.notify_all();
}

void LoopbackHttpServer::Run() {
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<pollfd> fds;
    auto setOpen = [&] {
        std::lock_guard<std::mutex> guard(_lock);
        _openConnections = connections.size();
    };
    // Leaves a null entry instead of erasing, so the indices still match those in fds until the
    // pass is over.
    auto close = [&](std::unique_ptr<Connection>& c) {
        CloseFd(c->Fd);
        c.reset();
    };

    for (;;) {
        const Clock::time_point now = Clock::now();
        // With no reply waiting for its time, -1 lets poll sleep until a socket or the pipe has
        // something.
        int timeoutMs = -1;
        fds.clear();
        // The order is fixed: the pipe is entry 0, the listener 1, and connection i is entry i +
        // 2.
        fds.push_back({_wakeRead, POLLIN, 0});
        fds.push_back({_listenFd, POLLIN, 0});
        for (const auto& c : connections) {
            short events = POLLIN; // also notices the client hanging up
            if (c->Phase == Connection::State::Waiting && now >= c->SendAt) c->Phase = Connection::State::Writing;
            if (c->Phase == Connection::State::Writing) events |= POLLOUT;
            if (c->Phase == Connection::State::Waiting) {
                // Rounding up and the minimum of 1 keep a remainder of 0.4 ms from becoming a zero
                // timeout, which would spin. A delay of 2.5 s is waited out in steps of about
                // 1000, 1000 and 500 ms.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(c->SendAt - now).count();
                const int ms = static_cast<int>(std::clamp<long long>(left, 1, 1000));
                timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
            }
            fds.push_back({c->Fd, events, 0});
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) break; // Stop()

        for (std::size_t i = 0; i < connections.size(); ++i) {
            auto& c = connections[i];
            const short revents = fds[i + 2].revents;
            if (revents == 0) continue;
            if ((revents & POLLIN) != 0 || (revents & (POLLHUP | POLLERR)) != 0) {
                char buffer[4096];
                // Reads in every phase: bytes that arrive after the request are dropped, and a
                // result of 0 shows that the client has gone.
                const ssize_t n = ::recv(c->Fd, buffer, sizeof(buffer), 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    close(c); // client went away
                    continue;
                }
                if (n > 0 && c->Phase == Connection::State::Reading) {
                    c->In.append(buffer, static_cast<std::size_t>(n));
                    const std::size_t headEnd = c->In.find("\r\n\r\n");
                    if (headEnd == std::string::npos) {
                        if (c->In.size() > MaxHeaderBytes) close(c);
                        continue;
                    }
                    Request request;
                    if (!ParseHead(std::string_view(c->In).substr(0, headEnd), request)) {
                        close(c);
                        continue;
                    }
                    const std::string lengthText = request.Header("content-length");
                    std::size_t bodyLength = 0;
                    if (!lengthText.empty()) {
                        // Text that is not a number gives 0, and a larger length is cut to the
                        // limit, so only that much of the body is recorded.
                        bodyLength = std::min<std::size_t>(std::strtoull(lengthText.c_str(), nullptr, 10), MaxRequestBody);
                    }
                    // With the head ending at 40 the body starts at 44; 50 bytes received and a
                    // length of 10 leave 6 of 10, so it reads on.
                    if (c->In.size() - (headEnd + 4) < bodyLength) continue; // body still coming
                    request.Body = c->In.substr(headEnd + 4, bodyLength);
                    const std::string path = request.Path;
                    Response response;
                    {
                        std::lock_guard<std::mutex> guard(_lock);
                        response = ResponseFor(path);
                    }
                    // Recorded before any reply byte is sent, so a client that has its answer will
                    // find its request counted.
                    Record(std::move(request));
                    switch (response.Mode) {
                    case Behaviour::CloseAtOnce: close(c); continue;
                    case Behaviour::NeverAnswer: c->Phase = Connection::State::Holding; break;
                    case Behaviour::Answer:
                        c->Out = BuildReply(response);
                        // Even without a delay the reply passes through Waiting; the next pass
                        // finds the time reached and asks for POLLOUT.
                        c->SendAt = Clock::now() + Seconds(response.DelaySeconds);
                        c->Phase = Connection::State::Waiting;
                        break;
                    }
                }
            }
            if (c && (revents & POLLOUT) != 0 && c->Phase == Connection::State::Writing) {
                // MSG_NOSIGNAL turns a vanished client into an error result instead of a SIGPIPE
                // that would end the test program. A partial send only advances Sent, and the rest
                // follows in a later pass.
                const ssize_t n = ::send(c->Fd, c->Out.data() + c->Sent, c->Out.size() - c->Sent, MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    close(c);
                    continue;
                }
                if (n > 0) c->Sent += static_cast<std::size_t>(n);
                if (c->Sent >= c->Out.size()) {
                    ::shutdown(c->Fd, SHUT_WR);
                    close(c);
                }
            }
        }
        std::erase(connections, nullptr);

        if ((fds[1].revents & POLLIN) != 0) {
            // The listener does not block, so this takes the whole queue and stops when accept4
            // fails. Clients over the limit are closed at once.
            for (;;) {
                const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) break;
                if (connections.size() >= MaxConnections) {
                    ::close(fd);
                    continue;
                }
                auto c = std::make_unique<Connection>();
                c->Fd = fd;
                connections.push_back(std::move(c));
            }
        }
        // The count is published once per pass, so OpenConnections can lag briefly behind the
        // sockets.
        setOpen();
    }
    for (auto& c : connections) close(c);
    connections.clear();
    setOpen();
}
