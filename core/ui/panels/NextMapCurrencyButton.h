#pragma once
// NextMapCurrencyButton: the HUD button that pays the next-map price. It shows the price
// (GameManager::GetNextMapPrice, with the money icon after the amount), the locked or the
// active look, and is interactable exactly when the money wallet covers the price. A tap
// raises OnClick; the gameplay screen answers it by finishing the map.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class GameManager;

class NextMapCurrencyButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NextMapCurrencyButton)

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::Image> background;
    // Shown while the price is not covered.
    Platform::Ref<Platform::SceneObject> lockedLook;

    static NextMapCurrencyButton* Create(Platform::RectTransform& parent);

    // Binds the tap (once) and refreshes.
    void Initialize(::GameManager* gameManager);
    void UpdateButtonInfo();
    bool IsAffordable() const { return _affordable; }

    Platform::Event<> OnClick;

    void OnDestroy() override;

private:
    ::GameManager* _gameManager = nullptr;
    bool _bound = false;
    bool _affordable = false;
};
