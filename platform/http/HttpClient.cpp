#include "platform/http/HttpClient.h"

#include "platform/log/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Platform {
namespace {

constexpr std::size_t MaxUrlLength = 8192;

// One transfer as the worker thread sees it. The HttpRequest itself stays on the main
// thread; the two are matched by id.
struct Transfer {
    uint64_t Id = 0;
    CURL* Easy = nullptr;
    std::string Body;
    std::size_t MaxBody = 0;
    bool TooLarge = false;
    char ErrorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle must already be out of the multi handle.
    ~Transfer() {
        if (Easy != nullptr) curl_easy_cleanup(Easy);
    }
};

struct Finished {
    uint64_t Id = 0;
    HttpResult Result;
};

struct ClientState;
std::vector<std::shared_ptr<HttpRequest>> StopWorker(ClientState& s);

// Set once the client state exists / has been torn down at process exit, so that late
// calls neither create it anew nor touch it after destruction.
std::atomic<bool> g_created{false};
std::atomic<bool> g_destroyed{false};

struct ClientState {
    std::mutex Lock;
    bool CurlReady = false;
    std::thread Worker;
    CURLM* Multi = nullptr; // exists while the worker runs
    bool Stopping = false;
    uint64_t NextId = 1;
    std::size_t MaxBody = HttpClient::DefaultMaxBodyBytes;
    // Everything below is guarded by Lock.
    std::vector<std::unique_ptr<Transfer>> Incoming; // started, not yet picked up by the worker
    std::vector<uint64_t> CancelledIds;              // for the worker to drop
    std::vector<Finished> Done;                      // finished, waiting for Poll
    std::vector<std::shared_ptr<HttpRequest>> Pending;

    ClientState() {
        // libcurl's global set-up is done once, before any thread uses it. Doing it here,
        // while this state is being built, also means TLS library exit handlers run only
        // after this state's destructor has joined the worker.
        CurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        g_created = true;
    }
    ~ClientState() {
        StopWorker(*this);
        g_destroyed = true;
        if (CurlReady) curl_global_cleanup();
    }
};

ClientState& State() {
    static ClientState state;
    return state;
}

bool Alive() { return g_created.load() && !g_destroyed.load(); }

// The URL as it may appear in a log line: cut short, control characters replaced.
std::string Printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return out;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only plain http(s) URLs without spaces or control characters are sent.
bool IsAllowedUrl(const std::string& url, bool& https) {
    if (url.size() > MaxUrlLength) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    https = StartsWithNoCase(url, "https://");
    return https || StartsWithNoCase(url, "http://");
}

long TimeoutMilliseconds(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = HttpClient::DefaultTimeoutSeconds;
    seconds = std::min(seconds, HttpClient::MaxTimeoutSeconds);
    return std::max(1L, std::lround(seconds * 1000.0));
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count; // libcurl always passes size 1
    if (n > t->MaxBody - t->Body.size()) {
        t->TooLarge = true;
        return 0; // makes the transfer fail with a write error
    }
    t->Body.append(data, n);
    return n;
}

// Builds the easy handle with every safety setting. Null when libcurl cannot.
std::unique_ptr<Transfer> MakeTransfer(uint64_t id, const std::string& url, bool https, long timeoutMs,
                                       std::size_t maxBody) {
    auto t = std::make_unique<Transfer>();
    t->Id = id;
    t->MaxBody = maxBody;
    t->Easy = curl_easy_init();
    if (t->Easy == nullptr) return nullptr;
    CURL* e = t->Easy;
    bool ok = true;
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Redirects stay on http(s), and an https request is never sent on over plain http.
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https"));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "NumberDrop"));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(
                                                          std::min<std::size_t>(maxBody, INT64_MAX))));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->ErrorText));
    if (!ok) return nullptr;
    return t;
}

HttpResult MakeResult(Transfer& t, CURLcode code) {
    HttpResult r;
    long status = 0;
    if (curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) r.Code = status;
    if (code == CURLE_OK) {
        r.Body = std::move(t.Body);
        if (r.Code < 200 || r.Code > 299) r.Error = "HTTP status " + std::to_string(r.Code);
    } else if (t.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.Error = "reply too large";
    } else {
        r.Error = t.ErrorText[0] != '\0' ? std::string(t.ErrorText) : std::string(curl_easy_strerror(code));
        if (r.Error.empty()) r.Error = "transfer failed";
    }
    return r;
}

void RunWorker(ClientState& s, CURLM* multi) {
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<uint64_t> cancelled;
    std::vector<Finished> finished;

    auto drop = [&](std::unique_ptr<Transfer>& t) {
        curl_multi_remove_handle(multi, t->Easy);
        t.reset();
    };

    for (;;) {
        {
            std::lock_guard<std::mutex> guard(s.Lock);
            if (s.Stopping) break;
            incoming.swap(s.Incoming);
            cancelled.swap(s.CancelledIds);
        }
        for (auto& t : incoming) {
            if (curl_multi_add_handle(multi, t->Easy) == CURLM_OK) {
                active.push_back(std::move(t));
            } else {
                finished.push_back({t->Id, HttpResult{0, {}, "transfer could not start"}});
            }
        }
        incoming.clear();
        if (!cancelled.empty()) {
            for (auto& t : active) {
                if (std::find(cancelled.begin(), cancelled.end(), t->Id) != cancelled.end()) drop(t);
            }
            std::erase(active, nullptr);
            cancelled.clear();
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (auto& t : active) {
                if (t && t->Easy == msg->easy_handle) {
                    finished.push_back({t->Id, MakeResult(*t, msg->data.result)});
                    drop(t);
                    break;
                }
            }
        }
        std::erase(active, nullptr);
        if (!finished.empty()) {
            std::lock_guard<std::mutex> guard(s.Lock);
            for (auto& f : finished) s.Done.push_back(std::move(f));
            finished.clear();
        }
        // Sleeps until a socket is ready, a time-out is due, or the main thread wakes us.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) drop(t);
}

// Joins the worker and drops all queued work; returns the requests that were pending. Main thread.
std::vector<std::shared_ptr<HttpRequest>> StopWorker(ClientState& s) {
    std::thread worker;
    CURLM* multi = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        s.Stopping = true;
        worker = std::move(s.Worker);
        multi = s.Multi;
    }
    if (worker.joinable()) {
        if (multi != nullptr) curl_multi_wakeup(multi);
        worker.join();
    }
    std::vector<std::shared_ptr<HttpRequest>> pending;
    std::vector<std::unique_ptr<Transfer>> leftovers;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Multi != nullptr) curl_multi_cleanup(s.Multi);
        s.Multi = nullptr;
        s.Stopping = false;
        leftovers.swap(s.Incoming);
        s.CancelledIds.clear();
        s.Done.clear();
        pending.swap(s.Pending);
    }
    return pending;
}

// Starts the worker if needed; Lock held. False when it cannot run.
bool EnsureWorker(ClientState& s) {
    if (s.Worker.joinable()) return true;
    s.Multi = curl_multi_init();
    if (s.Multi == nullptr) return false;
    std::error_code failure;
    try {
        s.Worker = std::thread(RunWorker, std::ref(s), s.Multi);
    } catch (const std::system_error& e) {
        failure = e.code();
    }
    if (!s.Worker.joinable()) {
        Log::Error("HTTP worker thread could not start: " + failure.message());
        curl_multi_cleanup(s.Multi);
        s.Multi = nullptr;
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, double timeoutSeconds,
                                             std::function<void(const HttpResult&)> onDone) {
    if (g_destroyed.load()) {
        // Process exit: nothing will poll any more.
        std::shared_ptr<HttpRequest> late(new HttpRequest(0, url, {}));
        late->Finish(HttpResult{0, {}, "cancelled"}, true);
        return late;
    }
    ClientState& s = State();
    std::unique_lock<std::mutex> guard(s.Lock);
    std::shared_ptr<HttpRequest> request(new HttpRequest(s.NextId++, url, std::move(onDone)));
    s.Pending.push_back(request);

    // Failures are still handed over by Poll, so callers see one path for every outcome.
    auto failNow = [&](std::string error) {
        s.Done.push_back({request->_id, HttpResult{0, {}, std::move(error)}});
        return request;
    };
    bool https = false;
    if (!IsAllowedUrl(url, https)) {
        guard.unlock();
        Log::Error("HTTP GET refused, unsupported URL: " + Printable(url));
        guard.lock();
        return failNow("unsupported URL");
    }
    if (!s.CurlReady) return failNow("HTTP unavailable");
    std::unique_ptr<Transfer> transfer = MakeTransfer(request->_id, url, https, TimeoutMilliseconds(timeoutSeconds),
                                                      s.MaxBody);
    if (!transfer) return failNow("HTTP unavailable");
    if (!EnsureWorker(s)) return failNow("HTTP unavailable");
    s.Incoming.push_back(std::move(transfer));
    curl_multi_wakeup(s.Multi);
    return request;
}

void HttpClient::Poll() {
    if (!Alive()) return;
    ClientState& s = State();
    std::vector<Finished> done;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Done.empty()) return;
        done.swap(s.Done);
    }
    for (Finished& f : done) {
        std::shared_ptr<HttpRequest> request;
        {
            std::lock_guard<std::mutex> guard(s.Lock);
            const auto it = std::find_if(s.Pending.begin(), s.Pending.end(),
                                         [&](const std::shared_ptr<HttpRequest>& r) { return r->_id == f.Id; });
            if (it == s.Pending.end()) continue; // cancelled meanwhile (maybe by an earlier callback)
            request = std::move(*it);
            s.Pending.erase(it);
        }
        const bool refused = f.Result.Error == "unsupported URL";
        if (!f.Result.Ok() && !refused && request->LogsFailure()) Log::Warning("HTTP GET " + Printable(request->Url()) + " failed: " + f.Result.Error);
        request->Finish(std::move(f.Result), false);
        std::function<void(const HttpResult&)> onDone = std::move(request->_onDone);
        request->_onDone = nullptr;
        if (onDone) onDone(request->Result());
    }
}

int HttpClient::PendingCount() {
    if (!Alive()) return 0;
    ClientState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    return static_cast<int>(s.Pending.size());
}

void HttpClient::Shutdown() {
    if (!Alive()) return;
    for (auto& request : StopWorker(State())) request->Finish(HttpResult{0, {}, "cancelled"}, true);
}

void HttpClient::SetMaxBodyBytes(std::size_t bytes) {
    if (g_destroyed.load()) return;
    ClientState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    s.MaxBody = bytes == 0 ? DefaultMaxBodyBytes : bytes;
}

std::size_t HttpClient::MaxBodyBytes() {
    if (!Alive()) return DefaultMaxBodyBytes;
    ClientState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    return s.MaxBody;
}

void HttpClient::WaitAllForTests(double maxSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        Poll();
        if (PendingCount() == 0) return;
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (waited.count() >= maxSeconds) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HttpClient::CancelRequest(HttpRequest& request) {
    std::shared_ptr<HttpRequest> keep; // the caller's object stays alive until we are done
    if (Alive()) {
        ClientState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        const auto it = std::find_if(s.Pending.begin(), s.Pending.end(),
                                     [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; });
        if (it != s.Pending.end()) {
            keep = std::move(*it);
            s.Pending.erase(it);
        }
        if (s.Multi != nullptr) {
            s.CancelledIds.push_back(request._id);
            curl_multi_wakeup(s.Multi);
        }
    }
    request.Finish(HttpResult{0, {}, "cancelled"}, true);
}

} // namespace Platform
