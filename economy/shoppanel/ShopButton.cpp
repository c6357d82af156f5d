/*
 * Runs a HUD button that can be pressed once the purchase manager is ready, and that shows a cover
 * and a ring until then. Create leaves it in the waiting look; Initialize binds the click, reads
 * the manager's present state and listens for its later change. Clicks reach the virtual
 * ButtonClicked, so derived buttons add their own step there. WhenDestroyed undoes both
 * subscriptions.
 */
#include "economy/shoppanel/ShopButton.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "economy/shoppanel/ShopPurchases.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;
using KaltroGames::Marketing::ProcessStatus;

namespace {
constexpr float IconSize = 92.f;
constexpr float PendingSize = 40.f;
} // namespace

// The cached button, the subscribed manager and both flags keep their defaults, so a clone has to
// be initialized itself and then makes its own subscriptions.
ShopButton::ShopButton(const ShopButton& other)
    : Component(other), deactiveImage(other.deactiveImage), pendingImage(other.pendingImage) {}

void ShopButton::OnCloned(const CloneContext& context) {
    context.Remap(deactiveImage);
    context.Remap(pendingImage);
}

Button* ShopButton::GetButton() {
    if (_button.Get() == nullptr) _button = Object().GetComponent<Button>();
    return _button.Get();
}

// Keeps the three signs of readiness together: true enables the button and hides cover and ring,
// false does the reverse. A missing part is skipped.
void ShopButton::ApplyManagerReady(bool ready) {
    if (Button* button = GetButton()) button->SetInteractable(ready);
    if (Image* image = deactiveImage.Get()) image->Object().SetActive(!ready);
    if (Image* image = pendingImage.Get()) image->Object().SetActive(!ready);
}

void ShopButton::Initialize() {
    if (_isInitialized) return;
    if (Button* button = GetButton(); button != nullptr && !_clickBound) {
        _clickBound = true;
        button->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    auto* manager = ShopPurchases::Manager();
    // The current state is applied as well as subscribed to, because a manager that finished
    // earlier may have no further change to report.
    ApplyManagerReady(manager != nullptr && manager->IsInitialized());
    if (manager != nullptr) {
        _subscribedManager = manager;
        manager->OnInitializeStatusChanged.Subscribe(this, [this](ProcessStatus status, std::string) {
            // Other statuses change nothing here, so a button once enabled is not disabled again
            // by this handler.
            if (status == ProcessStatus::Done) ApplyManagerReady(true);
        });
    }
    _isInitialized = true;
}

void ShopButton::ButtonClicked() { OnClicked.Raise(); }

void ShopButton::WhenDestroyed() {
    OnClicked.Clear();
    // The stored pointer is passed through LiveManager, and Unsubscribe is called on its result,
    // not on the stored pointer; null skips the step.
    if (_isInitialized)
        if (auto* manager = ShopPurchases::LiveManager(_subscribedManager)) manager->OnInitializeStatusChanged.Unsubscribe(this);
    _subscribedManager = nullptr;
    // Uses the cached reference instead of GetButton, so teardown does not start a new component
    // lookup.
    if (Button* button = _button.Get()) button->OnClick.Unsubscribe(this);
}

void ShopButton::OnDestroy() { WhenDestroyed(); }

ShopButton* ShopButton::Create(RectTransform& parent) {
    GenericButton* made = UiTheme::MakeButton(parent, "ShopButton", "", UiTheme::PanelDark);
    RectTransform& face = RectTransform::Of(made->Object());
    UiTheme::AnchorCenter(face, UiTheme::IconButtonSize);
    RectTransform& icon = UiTheme::MakeRect(face, "Icon");
    UiTheme::AnchorCenter(icon, {IconSize, IconSize});
    ShopIconArt::DrawShopMark(icon);
    // The grey cover and the waiting mark while purchases are not ready.
    Image* cover = UiTheme::MakePanel(face, "Deactive", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    cover->RaycastTarget = false;
    Image* pending = UiTheme::MakeImage(face, "Pending", Sprites::Ring(128, 22.f), UiTheme::TextLight);
    UiTheme::AnchorAt(pending->GetRectTransform(), {1.f, 0.f}, {PendingSize, PendingSize}, {-4.f, 4.f});

    auto* component = made->Object().AddComponent<ShopButton>();
    component->deactiveImage = cover;
    component->pendingImage = pending;
    component->ApplyManagerReady(false);
    return component;
}
