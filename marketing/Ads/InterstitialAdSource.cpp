/*
 * Maps an interstitial source to its fixed text through one switch; the returned view points at a
 * string literal, so it stays valid for the whole run.
 */
#include "marketing/Ads/InterstitialAdSource.h"

namespace KaltroGames::Marketing::Ads {

std::string_view InterstitialAdSourceName(InterstitialAdSource value) {
    switch (value) {
    case InterstitialAdSource::InLevel: return "InLevel";
    case InterstitialAdSource::LevelComplete: return "LevelComplete";
    case InterstitialAdSource::LevelFail: return "LevelFail";
    case InterstitialAdSource::Restart: return "Restart";
    case InterstitialAdSource::InMeta: return "InMeta";
    case InterstitialAdSource::InSideLoop: return "InSideLoop";
    case InterstitialAdSource::Other: return "Other";
    }
    // Reached only by a number cast from outside 0 to 6, such as 9.
    return "Other";
}

} // namespace KaltroGames::Marketing::Ads
