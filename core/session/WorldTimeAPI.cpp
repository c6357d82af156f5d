#include "core/session/WorldTimeAPI.h"

#include "core/session/WorldTimeService.h"
#include "platform/http/HttpRequest.h"
#include "platform/log/Log.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct ClientState {
    std::vector<WorldTimeAPI::Callback> Waiting;
    std::shared_ptr<Platform::HttpRequest> Request;
    int64_t LastRealTime = 0;
};

ClientState& S() {
    static ClientState state;
    return state;
}

void OnReply(const Platform::HttpResult& result) {
    ClientState& s = S();
    s.Request = nullptr;
    int64_t received = 0;
    const bool valid = WorldTimeService::ReadReply(result, received, "WorldTimeAPI");
    if (valid) s.LastRealTime = received;
    // Taken out first: a callback may ask again, which starts a new request.
    std::vector<WorldTimeAPI::Callback> waiting = std::move(s.Waiting);
    s.Waiting.clear();
    const int64_t answer = s.LastRealTime;
    for (WorldTimeAPI::Callback& callback : waiting)
        if (callback) callback(valid, answer);
}

} // namespace

void WorldTimeAPI::GetRealTimeFromAPI(Callback callback) {
    ClientState& s = S();
    s.Waiting.push_back(std::move(callback));
    if (IsRequestPending()) return;
    s.Request = WorldTimeService::SendRequest(OnReply);
}

int64_t WorldTimeAPI::ConvertToDateTime(const CustomDateTime& record) {
    if (const std::optional<int64_t> ticks = record.ToTicks()) return *ticks;
    Platform::Log::Error("WorldTimeAPI: " + std::to_string(record.Year) + "-" + std::to_string(record.Month) + "-" +
                         std::to_string(record.Day) + " is not a real date");
    return 0;
}

// A cancelled request (HTTP client shut down) never calls back: it no longer counts as pending,
// so the next call sends a new one that also answers the callbacks still waiting.
bool WorldTimeAPI::IsRequestPending() { return S().Request != nullptr && !S().Request->IsDone(); }

int64_t WorldTimeAPI::LastRealTime() { return S().LastRealTime; }

void WorldTimeAPI::ResetForTests() {
    ClientState& s = S();
    if (s.Request) s.Request->Cancel();
    s = ClientState{};
}
