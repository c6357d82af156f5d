#pragma once
// ShopButton: the HUD button that opens the shop. It is interactable, with its grey cover and
// waiting mark hidden, exactly while the purchase manager is ready (it follows the manager's
// start-up status); a tap raises OnClicked, on which the gameplay screen scrolls the shop to
// the top and shows it.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
} // namespace Platform

namespace KaltroGames::Marketing::InAppPurchase {
class InAppPurchaseManager;
}

class ShopButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ShopButton)

    ShopButton() = default;
    ShopButton(const ShopButton& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Image> deactiveImage;
    Platform::Ref<Platform::Image> pendingImage;

    bool IsInitialized() const { return _isInitialized; }
    Platform::Event<> OnClicked;

    // Adds ButtonClicked to the button's clicks, takes the purchase manager's state and
    // follows its status; once.
    virtual void Initialize();
    virtual void ButtonClicked();

    // The component's button (looked up on first use).
    Platform::Button* GetButton();

    // The HUD's shop button centred under parent: a round icon button with the shop's bag.
    static ShopButton* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    // The step every kind runs when destroyed.
    virtual void WhenDestroyed();
    void ApplyManagerReady(bool ready);

private:
    Platform::Ref<Platform::Button> _button;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _subscribedManager = nullptr;
    bool _isInitialized = false;
    bool _clickBound = false;
};
