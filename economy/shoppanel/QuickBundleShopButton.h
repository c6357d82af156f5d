#pragma once
// QuickBundleShopButton: a HUD button that opens the popup of one bundle (1-based bundleID of
// the game's catalogue). It shows the bundle's current icon (a fallback may change it) and,
// besides OnClicked, raises OnClickedWithBundle with the bundle and its id. The gameplay screen
// keeps it hidden until the popup offer panels exist.
#include <string>

#include "economy/shoppanel/ShopButton.h"

namespace KaltroGames::Marketing::InAppPurchase {
class IAPBundle;
}

class QuickBundleShopButton : public ShopButton {
public:
    PLATFORM_CLONEABLE(QuickBundleShopButton)

    QuickBundleShopButton() = default;
    QuickBundleShopButton(const QuickBundleShopButton& other);

    // --- Set by the builder.
    // The holder the bundle's icon is drawn in.
    Platform::Ref<Platform::RectTransform> iconImage;
    int bundleID = -1;

    Platform::Event<KaltroGames::Marketing::InAppPurchase::IAPBundle*, int> OnClickedWithBundle;

    // The base's, then the bundle of the game's catalogue with bundleID (none outside 1 .. count).
    void Initialize() override;
    void ButtonClicked() override;

    KaltroGames::Marketing::InAppPurchase::IAPBundle* Bundle() const { return _bundle; }
    // The icon name drawn now (empty before the first frame with a bundle).
    const std::string& ShownIconName() const { return _shownIcon; }

    static QuickBundleShopButton* Create(Platform::RectTransform& parent, int bundleID);

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void WhenDestroyed() override;

private:
    KaltroGames::Marketing::InAppPurchase::IAPBundle* _bundle = nullptr;
    std::string _shownIcon;
};
