/*
 * Turns the safe area into anchors from 0 to 1 and raises the bottom edge to the banner's height
 * where that is higher. Layout passes call Apply directly, while OnLateFrame calls it only when
 * the banner's height differs from the one last fitted.
 */
#include "core/ui/panels/BannerAreaFitter.h"

#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

using namespace Platform;

bool BannerAreaFitter::LayoutInputsChanged() { return PositionChanged(); }

float BannerAreaFitter::CurrentBannerHeight() {
    const auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    return ads != nullptr ? ads->BannerScreenHeight() : 0.f;
}

void BannerAreaFitter::OnLateFrame() {
    if (CurrentBannerHeight() != _fittedBannerHeight) Apply();
}

void BannerAreaFitter::Apply() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A screen without a size would make the fractions divide by zero, so the last fit stays.
    if (!(w > 0.f) || !(h > 0.f)) return;
    const Rect safe = Screen::SafeArea();
    auto fraction = [](float v, float size) { return std::clamp(v / size, 0.f, 1.f); };
    _fittedBannerHeight = CurrentBannerHeight();
    const float bottom = std::max(safe.YMin(), _fittedBannerHeight);
    // The top never falls below the bottom. With a height of 2000, a safe area from 60 to 1950 and
    // a banner of 200, the vertical anchors are 0.1 and 0.975.
    const float top = std::max(safe.YMax(), bottom);
    RectTransform& rect = RectTransform::Of(Object());
    rect.SetAnchors({fraction(safe.XMin(), w), fraction(bottom, h)}, {fraction(safe.XMax(), w), fraction(top, h)});
    rect.SetSizeDelta(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
}
