#pragma once
// BannerAreaFitter: fits its rectangle to the screen's safe area less the strip the
// advertisement banner covers at the bottom while it shows (AdsManager::BannerScreenHeight),
// so that the game's screens built inside it stay clear of the banner. Put it on a
// full-screen child of a screen-space canvas in place of a SafeAreaFitter; it follows the
// banner each frame.
#include "platform/math/Vector3.h"
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/WatchedLayoutBehaviour.h"

class BannerAreaFitter : public Platform::WatchedLayoutBehaviour, public Platform::ILayoutSelfController {
public:
    PLATFORM_CLONEABLE(BannerAreaFitter)

    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override {}
    // Its own position, which it sets (a move from outside is put back).
    bool LayoutInputsChanged() override;
    // Fits again when the banner's height changed since the last fit.
    void OnLateFrame() override;
    void Apply();

    // The banner strip's height in pixels now (0 without the advertisement manager).
    static float CurrentBannerHeight();

private:
    float _fittedBannerHeight = 0.f;
};
