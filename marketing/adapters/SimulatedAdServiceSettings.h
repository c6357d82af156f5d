#pragma once
// SimulatedAdServiceSettings: how the simulated advertisement mediation service behaves,
// read from a small JSON file in the data folder (like the local store's settings): how long
// it takes to become ready (or that it never does), how long each advertisement takes to
// load, the seeded share of loads that fail and the wait before a retry, and the lengths of
// the full-screen advertisements. The file is $NUMBERDROP_AD_SERVICE, else
// SettingsStore::DataDirectory() + "/ad_service.json". A missing file means the defaults; a
// malformed file or value gives one error line and the default of what failed.
//
//   {"InitializeDelay": 1.5,          seconds of real time until the service is ready
//    "NeverInitialize": false,        true: the service never reports ready
//    "LoadDelay": 2.0,                seconds each banner, interstitial or rewarded load takes
//    "LoadFailureRate": 0.1,          0 to 1: the share of loads that fail (seeded)
//    "RetryDelay": 4.0,               seconds after a failed load before the next try
//    "Seed": 7,                       the seed of the failures
//    "InterstitialCloseDelay": 5.0,   seconds before an interstitial can be closed
//    "RewardedDuration": 15.0,        seconds a rewarded advertisement plays before its reward
//    "RewardedPlayFailureRate": 0.05} 0 to 1: the share of rewarded shows that fail to play
#include <cstdint>
#include <string>
#include <string_view>

namespace KaltroGames::AdMediation {

struct SimulatedAdServiceSettings {
    static constexpr std::string_view PathVariable = "NUMBERDROP_AD_SERVICE";

    float InitializeDelay = 1.5f;
    bool NeverInitialize = false;
    float LoadDelay = 2.f;
    float LoadFailureRate = 0.1f;
    float RetryDelay = 4.f;
    uint32_t Seed = 7;
    float InterstitialCloseDelay = 5.f;
    float RewardedDuration = 15.f;
    float RewardedPlayFailureRate = 0.05f;

    static std::string DefaultPath();
    // The settings of the file; the defaults when it is missing. loaded (optional) tells
    // whether a file was read.
    static SimulatedAdServiceSettings LoadFromFile(const std::string& path, bool* loaded = nullptr);
    static SimulatedAdServiceSettings LoadFromText(std::string_view jsonText, std::string_view sourceName);
};

} // namespace KaltroGames::AdMediation
