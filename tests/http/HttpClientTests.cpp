/*
 * Runs HttpClient against a server on the loopback address and checks how requests end. Get starts
 * a request and returns its handle; a worker talks to the server, and the result reaches the
 * callback only when the test thread polls. Many tests set a response for a path and call Fetch,
 * which waits for the end and checks that callback and handle agree; those about order, cancelling
 * and shutdown keep the handle themselves. The client is static and shared by the tests, so
 * TearDown shuts it down, and the next Get starts it again.
 */
#include "platform/http/HttpClient.h"
#include "platform/http/Json.h"
#include "platform/log/Log.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using Platform::HttpClient;
using Platform::HttpRequest;
using Platform::HttpResult;

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot upset the limits checked
// below.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps the frame loop going for a while.
void PollFor(double seconds) {
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds) {
        HttpClient::Poll();
        // With at least 5 ms between polls, PollFor(0.05) polls about ten times at most.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class HttpClientTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(_server.IsRunning()); }
    void TearDown() override {
        // Requests still open are cancelled here, so no callback can later write to locals of a
        // test that has ended.
        HttpClient::Shutdown();
        // 0 stands for the default limit, so a cap set by one test does not reach the next.
        HttpClient::SetMaxBodyBytes(0);
    }

    // Runs one request to its end and returns what its callback received.
    HttpResult Fetch(const std::string& url, double timeoutSeconds = 5.0) {
        HttpResult got;
        int calls = 0;
        auto request = HttpClient::Get(url, timeoutSeconds, [&](const HttpResult& r) {
            got = r;
            ++calls;
        });
        // The callback writes to locals of this call, so the request has to finish before Fetch
        // returns. The 10 seconds are twice the default time-out.
        HttpClient::WaitAllForTests(10.0);
        EXPECT_TRUE(request->IsDone());
        // Exactly one call: a lost callback would leave the returned result empty, and a second
        // one would overwrite it.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->Result().Error, got.Error);
        return got;
    }

    // GoogleTest builds a new fixture for each test, so each has its own server and request count.
    // As a member it is destroyed after TearDown, when the client has already stopped using it.
    LoopbackHttpServer _server;
};

TEST_F(HttpClientTest, JsonReplyIsDeliveredInsidePollOnTheCallingThread) {
    _server.SetResponse("/api/Time/current/zone", LoopbackHttpServer::JsonReply(R"({"hour": 13, "minute": 5})"));
    const std::thread::id mainThread = std::this_thread::get_id();
    // True just while Poll runs, so the copy the callback takes tells whether Poll made the call.
    bool insidePoll = false;
    int calls = 0;
    std::thread::id callbackThread;
    bool calledInsidePoll = false;
    HttpResult got;

    auto request = HttpClient::Get(_server.Url("/api/Time/current/zone?timeZone=Europe/Istanbul"), 5.0,
                                   [&](const HttpResult& r) {
                                       ++calls;
                                       callbackThread = std::this_thread::get_id();
                                       calledInsidePoll = insidePoll;
                                       got = r;
                                   });
    EXPECT_EQ(HttpClient::PendingCount(), 1);

    // The reply comes in on the worker, but nothing reaches the game before Poll.
    ASSERT_TRUE(_server.WaitForRequests(1, 5.0));
    // WaitForRequests tells that the server has the request, not that the client has the reply.
    // The pause lets the reply come in, so a count still at 0 means it is being held for Poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->IsDone());
    // The handle has a Result before the end too; its Error then reads "pending".
    EXPECT_EQ(request->Result().Error, "pending");

    const auto start = Clock::now();
    while (calls == 0 && SecondsSince(start) < 5.0) {
        insidePoll = true;
        HttpClient::Poll();
        insidePoll = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_TRUE(calledInsidePoll);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsCancelled());
    EXPECT_EQ(HttpClient::PendingCount(), 0);
    EXPECT_TRUE(got.Ok()) << got.Error;
    EXPECT_EQ(got.Code, 200);
    EXPECT_EQ(request->Result().Body, got.Body);

    Platform::Json json;
    ASSERT_TRUE(Platform::JsonParse(got.Body, json, nullptr));
    int hour = -1;
    EXPECT_TRUE(Platform::JsonGetInt(json, "hour", 0, 23, hour));
    EXPECT_EQ(hour, 13);

    PollFor(0.05);
    EXPECT_EQ(calls, 1); // delivered once only
}

TEST_F(HttpClientTest, ServerSeesPathAndQueryAsSent) {
    _server.SetResponse("/api/Time/current/zone", LoopbackHttpServer::JsonReply("{}"));
    EXPECT_TRUE(Fetch(_server.Url("/api/Time/current/zone?timeZone=Europe/Istanbul")).Ok());
    const auto requests = _server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Path, "/api/Time/current/zone");
    EXPECT_EQ(requests[0].Query, "timeZone=Europe/Istanbul");
    EXPECT_EQ(requests[0].Target, "/api/Time/current/zone?timeZone=Europe/Istanbul");
    // The Host header leaves out the port only when it is the default of the scheme, so the
    // server's own port has to show here.
    EXPECT_EQ(requests[0].Header("host"), "127.0.0.1:" + std::to_string(_server.Port()));
}

TEST_F(HttpClientTest, StatusCodesAreReported) {
    struct Case {
        int Status;
        bool Ok;
        const char* Error;
    };
    const Case cases[] = {
        {200, true, ""},
        {201, true, ""},
        {204, true, ""},
        {404, false, "HTTP status 404"},
        {429, false, "HTTP status 429"},
        {500, false, "HTTP status 500"},
        {503, false, "HTTP status 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        // HTTP allows no body with a 204, so that case expects an empty one. The 404 case sends
        // {"status":404} and must get it back along with the error.
        const std::string body = c.Status == 204 ? "" : R"({"status":)" + std::to_string(c.Status) + "}";
        _server.SetResponse("/status", LoopbackHttpServer::JsonReply(body, c.Status));
        const HttpResult r = Fetch(_server.Url("/status"));
        EXPECT_EQ(r.Code, c.Status);
        EXPECT_EQ(r.Ok(), c.Ok);
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(r.Body, body); // kept also for error statuses
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersEndsByTheTimeOut) {
    _server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
    Platform::LogCapture log;
    const auto start = Clock::now();
    const HttpResult r = Fetch(_server.Url("/hang"), 0.5);
    const double took = SecondsSince(start);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.Error.empty());
    // 0.4 lies just under the 0.5 second time-out, so a request that fails at once for some other
    // reason is caught; 3.0 leaves room for a slow machine.
    EXPECT_GE(took, 0.4);
    EXPECT_LT(took, 3.0);
    EXPECT_TRUE(log.Contains("failed", Platform::LogLevel::Warning));
    // One request at the server also shows that a time-out is not followed by another try.
    EXPECT_EQ(_server.RequestCount(), 1u);
}

TEST_F(HttpClientTest, SlowRepliesAndDroppedConnections) {
    struct Case {
        const char* Name;
        LoopbackHttpServer::Response Response;
        double Timeout;
        bool Ok;
    };
    auto delayed = [](double seconds) {
        auto r = LoopbackHttpServer::JsonReply(R"({"late":true})");
        r.DelaySeconds = seconds;
        return r;
    };
    const Case cases[] = {
        {"reply within the time-out", delayed(0.2), 5.0, true},
        {"reply after the time-out", delayed(3.0), 0.3, false},
        {"connection closed without reply", LoopbackHttpServer::CloseAtOnce(), 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _server.SetResponse("/slow", c.Response);
        const auto start = Clock::now();
        const HttpResult r = Fetch(_server.Url("/slow"), c.Timeout);
        EXPECT_EQ(r.Ok(), c.Ok) << r.Error;
        EXPECT_EQ(r.Error.empty(), c.Ok);
        // The second case has a reply due after 3.0 seconds and a time-out of 0.3, so it must end
        // within 2.3 seconds; waiting for the reply would fail here.
        EXPECT_LT(SecondsSince(start), c.Timeout + 2.0);
    }
}

TEST_F(HttpClientTest, BadTimeOutsStillEnd) {
    // A time-out that is not a positive number must not mean "wait forever".
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    // NaN compares false with every number, so a test such as "timeout <= 0" would let it through,
    // and infinity or 1e300 fits no integer count of milliseconds. Each value must still give a
    // request that works, not one that fails at once.
    for (const double timeout : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(timeout);
        EXPECT_TRUE(Fetch(_server.Url("/ok"), timeout).Ok());
    }
}

TEST_F(HttpClientTest, HangingRequestDoesNotHoldUpOthers) {
    _server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    int hangCalls = 0;
    auto hanging = HttpClient::Get(_server.Url("/hang"), 30.0, [&](const HttpResult&) { ++hangCalls; });
    // Waits until the server holds the first request, so that the quick one really runs beside it.
    ASSERT_TRUE(_server.WaitForRequests(1, 5.0));

    const auto start = Clock::now();
    // Started without a callback: the handle alone tells when it is done and what came back.
    auto quick = HttpClient::Get(_server.Url("/ok"), 5.0);
    while (!quick->IsDone() && SecondsSince(start) < 5.0) {
        HttpClient::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(quick->Result().Ok()) << quick->Result().Error;
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_FALSE(hanging->IsDone());
    EXPECT_EQ(HttpClient::PendingCount(), 1);
    hanging->Cancel();
    EXPECT_EQ(hangCalls, 0);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    _server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    enum class When { AtOnce, WhileServerHolds, AfterReplyArrived };
    struct Case {
        const char* Name;
        const char* Path;
        When CancelWhen;
    };
    const Case cases[] = {
        {"before it is sent", "/ok", When::AtOnce},
        {"while the server holds it", "/hang", When::WhileServerHolds},
        {"after the reply came in but before Poll", "/ok", When::AfterReplyArrived},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The server's count goes on from the earlier cases, so the wait below asks for one
        // request more than this.
        const std::size_t seen = _server.RequestCount();
        int calls = 0;
        auto request = HttpClient::Get(_server.Url(c.Path), 5.0, [&](const HttpResult&) { ++calls; });
        if (c.CancelWhen != When::AtOnce) {
            ASSERT_TRUE(_server.WaitForRequests(seen + 1, 5.0));
        }
        // The server has the request, but its reply may still be on the way; after the pause it
        // should be with the client, waiting for Poll.
        if (c.CancelWhen == When::AfterReplyArrived) std::this_thread::sleep_for(std::chrono::milliseconds(200));

        request->Cancel();
        // Cancel works within the call itself: the handle is done and the pending count is down
        // with no Poll in between.
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(request->IsCancelled());
        EXPECT_EQ(request->Result().Error, "cancelled");
        EXPECT_FALSE(request->Result().Ok());
        EXPECT_EQ(HttpClient::PendingCount(), 0);
        request->Cancel(); // again: no effect

        // Polling on gives a reply that had already come in, or one still under way, its chance to
        // reach the callback; neither may.
        PollFor(0.3);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(request->Result().Error, "cancelled");
    }
    // The held connection was dropped by the client, not kept until its time-out.
    const auto start = Clock::now();
    // The /hang request was cancelled roughly 0.8 seconds before this point (0.3 of polling, then
    // 0.2 and 0.3 in the last case). Three more seconds still end before its 5 second time-out, so
    // a connection closed by that time-out would come too late to pass.
    while (_server.OpenConnections() > 0 && SecondsSince(start) < 3.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(_server.OpenConnections(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    _server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
    int hangCalls = 0;
    auto hanging = HttpClient::Get(_server.Url("/hang"), 30.0, [&](const HttpResult&) { ++hangCalls; });
    bool second = false;
    // The returned handle is dropped here, yet the callback must still run: a request does not
    // depend on its caller keeping the handle.
    HttpClient::Get(_server.Url("/ok"), 5.0, [&](const HttpResult& first) {
        EXPECT_TRUE(first.Ok());
        // Cancels one request and starts another while Poll is delivering this one, so the set of
        // open requests changes in the middle of delivery.
        hanging->Cancel();
        HttpClient::Get(_server.Url("/ok"), 5.0, [&](const HttpResult& r) { second = r.Ok(); });
    });
    // The wait has to cover the request started inside the callback as well, since its result is
    // checked next.
    HttpClient::WaitAllForTests(10.0);
    EXPECT_TRUE(second);
    EXPECT_EQ(hangCalls, 0);
    EXPECT_EQ(HttpClient::PendingCount(), 0);
}

TEST_F(HttpClientTest, OnlyHttpUrlsAreSent) {
    const std::string port = std::to_string(_server.Port());
    // Besides other schemes, the list has an empty URL, one with no scheme, one with a leading
    // space, one with a space in the path, and one whose line break would add a header line to the
    // request.
    const std::string refused[] = {
        "file:///etc/passwd",
        "ftp://x",
        "ftp://127.0.0.1:" + port + "/",
        "gopher://127.0.0.1:" + port + "/",
        "javascript:alert(1)",
        "",
        "127.0.0.1:" + port + "/ok",
        " http://127.0.0.1:" + port + "/ok",
        "http://127.0.0.1:" + port + "/a b",
        "http://127.0.0.1:" + port + "/ok\r\nX-Injected: 1",
        "httpx://127.0.0.1:" + port + "/",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        Platform::LogCapture log;
        int calls = 0;
        HttpResult got;
        auto request = HttpClient::Get(url, 5.0, [&](const HttpResult& r) {
            ++calls;
            got = r;
        });
        // The refusal is logged inside Get, before any Poll, while the callback still waits.
        EXPECT_TRUE(log.Contains("unsupported URL", Platform::LogLevel::Error));
        EXPECT_EQ(calls, 0); // even a refusal is handed over by Poll, never from inside Get
        HttpClient::WaitAllForTests(5.0);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(got.Error, "unsupported URL");
        EXPECT_EQ(got.Code, 0);
        EXPECT_FALSE(got.Ok());
    }
    // Seven of the eleven URLs carry the port of the running server, so a count of zero shows they
    // were stopped before sending, not merely left unanswered.
    EXPECT_EQ(_server.RequestCount(), 0u);

    // The scheme is matched without regard to case.
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    EXPECT_TRUE(Fetch("HTTP://127.0.0.1:" + port + "/ok").Ok());
}

TEST_F(HttpClientTest, RedirectsStayOnHttp) {
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply(R"({"here":1})"));
    struct Case {
        const char* Location;
        bool Ok;
    };
    // Has to outlive the table below, which keeps only a pointer to its characters.
    const std::string okUrl = _server.Url("/ok");
    const Case cases[] = {
        {"/ok", true},
        {okUrl.c_str(), true},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Location);
        auto move = LoopbackHttpServer::Reply(302, "", "text/plain");
        move.Headers.emplace_back("Location", c.Location);
        _server.SetResponse("/moved", move);
        const HttpResult r = Fetch(_server.Url("/moved"));
        EXPECT_EQ(r.Ok(), c.Ok) << r.Error;
        if (c.Ok) {
            // This body belongs to /ok, so it proves that the redirect was followed and that the
            // 302 itself was not handed over as the result.
            EXPECT_EQ(r.Body, R"({"here":1})");
        }
    }
}

TEST_F(HttpClientTest, OversizedBodiesAreRefused) {
    EXPECT_EQ(HttpClient::MaxBodyBytes(), 1024u * 1024u);
    struct Case {
        std::size_t Cap; // 0: the default
        std::size_t Size;
        bool SendLength;
        bool Ok;
    };
    const std::size_t mib = 1024 * 1024;
    // The limit itself is allowed: under a cap of 100, a body of 100 bytes passes and one of 101
    // does not, whether or not its length is announced.
    const Case cases[] = {
        {0, mib, true, true},
        {0, mib + 1, true, false},
        {0, mib + 1, false, false}, // no Content-Length: caught while the body streams in
        {0, 4 * mib, false, false},
        {100, 100, true, true},
        {100, 101, true, false},
        {100, 101, false, false},
        {100, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.Cap << " size " << c.Size << " length " << c.SendLength);
        HttpClient::SetMaxBodyBytes(c.Cap);
        auto reply = LoopbackHttpServer::Reply(200, std::string(c.Size, 'x'), "text/plain");
        reply.SendContentLength = c.SendLength;
        _server.SetResponse("/big", reply);
        const HttpResult r = Fetch(_server.Url("/big"));
        EXPECT_EQ(r.Ok(), c.Ok) << r.Error;
        if (c.Ok) {
            EXPECT_EQ(r.Body.size(), c.Size);
        } else {
            EXPECT_EQ(r.Error, "reply too large");
            // No part of the body is handed over, even if the limit was passed only after much of
            // it had been read.
            EXPECT_TRUE(r.Body.empty());
        }
    }
}

TEST_F(HttpClientTest, ShutdownWithRequestInFlightDoesNotHang) {
    _server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
    int calls = 0;
    auto request = HttpClient::Get(_server.Url("/hang"), 30.0, [&](const HttpResult&) { ++calls; });
    // This one never gets a connection but still waits for Poll to report its refusal, so Shutdown
    // has to cancel it too.
    auto refused = HttpClient::Get("ftp://x", 30.0, [&](const HttpResult&) { ++calls; });
    ASSERT_TRUE(_server.WaitForRequests(1, 5.0));

    const auto start = Clock::now();
    HttpClient::Shutdown();
    // Far below the 30 second time-out: Shutdown must break off the transfer and not wait for it.
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(request->IsCancelled());
    EXPECT_TRUE(refused->IsCancelled());
    EXPECT_EQ(HttpClient::PendingCount(), 0);
    PollFor(0.1);
    EXPECT_EQ(calls, 0);
    HttpClient::Shutdown(); // twice is fine

    // The client starts again on the next request.
    _server.SetResponse("/ok", LoopbackHttpServer::JsonReply("{}"));
    EXPECT_TRUE(Fetch(_server.Url("/ok")).Ok());
}

// These run in a fresh process each, so the client there has never been used.
TEST(HttpClientExitTest, ShutdownAndPollWithoutAnyRequestAreHarmless) {
    // The threadsafe style runs the test binary again for the child instead of just forking, so
    // threads of the parent process play no part.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with its pending count, so code 0 shows both that it did not crash and that
    // nothing was left open.
    EXPECT_EXIT(
        {
            HttpClient::Poll();
            HttpClient::Shutdown();
            HttpClient::Shutdown();
            std::exit(HttpClient::PendingCount());
        },
        testing::ExitedWithCode(0), "");
}

TEST(HttpClientExitTest, ProcessExitWithRequestInFlightDoesNotHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 2 means the server never saw the request and 3 that the callback ran, so neither can
    // pass for the expected 0. The server is static because std::exit destroys static objects but
    // not locals.
    EXPECT_EXIT(
        {
            static LoopbackHttpServer server;
            server.SetResponse("/hang", LoopbackHttpServer::NeverAnswer());
            HttpClient::Get(server.Url("/hang"), 60.0, [](const HttpResult&) { std::_Exit(3); });
            if (!server.WaitForRequests(1, 5.0)) std::_Exit(2);
            std::exit(0); // no Shutdown: static clean-up has to stop the worker
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
