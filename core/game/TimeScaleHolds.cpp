/*
 * Counts holds per reason in one shared map and switches the global time scale between 0 and the
 * running scale. An entry exists only while its count is above zero, so an empty map means that
 * game time runs. Both release paths restore the running scale once the map is empty.
 */
#include "core/game/TimeScaleHolds.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

std::map<std::string, int, std::less<>>& TimeScaleHolds::Holds() {
    static std::map<std::string, int, std::less<>> holds;
    return holds;
}

float& TimeScaleHolds::RunningScaleValue() {
    static float scale = 1.f;
    return scale;
}

void TimeScaleHolds::SetRunningScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.f) {
        Platform::Log::Error("TimeScaleHolds: bad running time scale " + std::to_string(scale) + "; kept " +
                             std::to_string(RunningScaleValue()));
        return;
    }
    RunningScaleValue() = scale;
    // While something holds time the new scale is only stored; the last release applies it.
    if (Holds().empty()) Platform::Time::SetTimeScale(scale);
}

float TimeScaleHolds::RunningScale() { return RunningScaleValue(); }

void TimeScaleHolds::Hold(std::string_view reason) {
    if (reason.empty()) {
        Platform::Log::Error("TimeScaleHolds: a hold needs a reason");
        return;
    }
    auto& holds = Holds();
    auto it = holds.find(reason);
    // The entry starts at 0 because the next line adds the hold itself.
    if (it == holds.end()) it = holds.emplace(std::string(reason), 0).first;
    // The cap keeps the count from overflowing; holds beyond it still stop time but are not
    // counted.
    if (it->second < 1000000) ++it->second;
    Platform::Time::SetTimeScale(0.f);
}

void TimeScaleHolds::Release(std::string_view reason) {
    auto& holds = Holds();
    auto it = holds.find(reason);
    if (it == holds.end() || it->second <= 0) {
        Platform::Log::Warning("TimeScaleHolds: release of '" + std::string(reason) + "' which holds nothing");
        return;
    }
    // Erasing at zero keeps the empty map meaning "not held". With Shop held twice and
    // Advertisement once, two Shop releases leave time stopped until Advertisement is released.
    if (--it->second == 0) holds.erase(it);
    if (holds.empty()) Platform::Time::SetTimeScale(RunningScaleValue());
}

void TimeScaleHolds::ReleaseAll(std::string_view reason) {
    auto& holds = Holds();
    auto it = holds.find(reason);
    // Unlike Release, an unknown reason returns silently here, so an owner may call this without
    // knowing whether it holds anything.
    if (it == holds.end()) return;
    holds.erase(it);
    if (holds.empty()) Platform::Time::SetTimeScale(RunningScaleValue());
}

bool TimeScaleHolds::IsHeld() { return !Holds().empty(); }

bool TimeScaleHolds::IsHeldBy(std::string_view reason) { return HoldCount(reason) > 0; }

int TimeScaleHolds::HoldCount(std::string_view reason) {
    const auto& holds = Holds();
    auto it = holds.find(reason);
    return it == holds.end() ? 0 : it->second;
}

int TimeScaleHolds::TotalHoldCount() {
    int total = 0;
    for (const auto& [reason, count] : Holds()) total += count;
    return total;
}

void TimeScaleHolds::ResetForTests() {
    Holds().clear();
    RunningScaleValue() = 1.f;
}
