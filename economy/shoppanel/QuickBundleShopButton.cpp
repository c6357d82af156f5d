/*
 * Ties a HUD button to one bundle and keeps its icon in step with the bundle's current icon name.
 * Create builds the face and stores the id, the first Initialize turns that id into a bundle
 * pointer, and OnFrame then draws the icon when its name changes. The id must therefore be set
 * before the first Initialize. Readiness and click binding come from ShopButton.
 */
#include "economy/shoppanel/QuickBundleShopButton.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::IAPBundle;

namespace {
constexpr float IconSize = 92.f;
}

// The resolved bundle and the drawn icon name are not copied, so a clone starts without them and
// looks up its own bundle in Initialize.
QuickBundleShopButton::QuickBundleShopButton(const QuickBundleShopButton& other)
    : ShopButton(other), iconImage(other.iconImage), bundleID(other.bundleID) {}

void QuickBundleShopButton::OnCloned(const CloneContext& context) {
    ShopButton::OnCloned(context);
    context.Remap(iconImage);
}

void QuickBundleShopButton::Initialize() {
    // Read before the base call, which sets the flag; read afterwards, it would be false every
    // time and the bundle would never be looked up.
    const bool first = !IsInitialized();
    ShopButton::Initialize();
    if (!first) return;
    GameIAPManager* catalogue = GameIAPManager::Instance;
    _bundle = catalogue != nullptr ? catalogue->GetBundleWithID(bundleID) : nullptr;
}

void QuickBundleShopButton::OnFrame() {
    if (!IsInitialized() || _bundle == nullptr) return;
    RectTransform* icon = iconImage.Get();
    if (icon == nullptr) return;
    const std::string& current = _bundle->IconName();
    // Draw destroys and rebuilds the icon's children, so it must not run on frames where the name
    // is the same.
    if (current == _shownIcon) return;
    _shownIcon = current;
    ShopIconArt::Draw(*icon, current);
}

void QuickBundleShopButton::ButtonClicked() {
    ShopButton::ButtonClicked();
    // Raised after the base's OnClicked. The bundle is null when the lookup found none, so
    // listeners must allow for that.
    OnClickedWithBundle.Raise(_bundle, bundleID);
}

void QuickBundleShopButton::WhenDestroyed() {
    ShopButton::WhenDestroyed();
    OnClickedWithBundle.Clear();
}

QuickBundleShopButton* QuickBundleShopButton::Create(RectTransform& parent, int id) {
    GenericButton* made = UiTheme::MakeButton(parent, "QuickBundleShopButton", "", UiTheme::Premium);
    RectTransform& face = RectTransform::Of(made->Object());
    UiTheme::AnchorCenter(face, UiTheme::IconButtonSize);
    RectTransform& icon = UiTheme::MakeRect(face, "Icon");
    UiTheme::AnchorCenter(icon, {IconSize, IconSize});
    Image* cover = UiTheme::MakePanel(face, "Deactive", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    cover->RaycastTarget = false;
    Image* pending = UiTheme::MakeImage(face, "Pending", Sprites::Ring(128, 22.f), UiTheme::TextLight);
    UiTheme::AnchorAt(pending->GetRectTransform(), {1.f, 0.f}, {40.f, 40.f}, {-4.f, 4.f});

    auto* component = made->Object().AddComponent<QuickBundleShopButton>();
    component->deactiveImage = cover;
    component->pendingImage = pending;
    component->iconImage = &icon;
    component->bundleID = id;
    component->ApplyManagerReady(false);
    return component;
}
