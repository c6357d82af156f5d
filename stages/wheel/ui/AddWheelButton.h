#pragma once
// AddWheelButton: the wheel HUD's button that buys a new wheel for money. The price comes from
// the configured table at the number of paid purchases so far ("AddWheelButtonLevelData"),
// times the map's money multiplier; the wheel tutorial makes it free for a while (a free wheel
// does not count as a purchase). OnClick tells the HUD that a wheel was paid for.
#include <cstdint>
#include <span>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Kaltro::Tallix::WheelSystem {
class WheelSystemManager;
}

class AddWheelButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AddWheelButton)

    static constexpr const char* LevelKey = "AddWheelButtonLevelData";
    static constexpr const char* TransactionSource = "AddWheelButton";
    static constexpr const char* TapOrigin = "AddWheel_Standard";

    AddWheelButton() = default;
    AddWheelButton(const AddWheelButton& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Button> addWheelButton;
    Platform::Ref<Platform::Text> addWheelPriceLabel;
    Platform::Ref<Platform::Image> wheelIconImage;
    Platform::Ref<Platform::Image> disabledImage;
    // The stage (the wheel colour and the board's room at a tap); set by the HUD.
    Platform::Ref<Kaltro::Tallix::WheelSystem::WheelSystemManager> wheelSystemManager;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool IsPriceFree = false;
    int32_t Price = 0;

    // A wheel was bought (free or paid).
    Platform::Event<> OnClick;

    // The number of paid purchases, straight through the settings store.
    static int AddWheelLevel();
    static void SetAddWheelLevel(int level);

    // The button's click bound to ClickAddWheelButton, the price shown, the icon in the colour
    // of wheel level 1, the disabled cover hidden.
    void Initialize();
    void UpdatePrice();
    // 0 while free; else the money multiplier times the table entry at AddWheelLevel.
    int32_t CalculatePrice() const;
    // multiplier x table[level] (the table continued past its end), rounded half to even and
    // saturated to the 32-bit range; 0 for an empty table.
    static int32_t PriceFor(float multiplier, std::span<const int> table, int level);
    void OnShown() { UpdatePrice(); }
    void SetActiveState(bool active);
    // Interactable exactly when emptySlot and the money covers the price.
    void ButtonInteractable(bool emptySlot);
    void SetIsPriceFree(bool free);
    // The tap: pays the price from the money wallet (nothing while the board is full), then
    // reports the tap with haptic and sound.
    void ClickAddWheelButton();
    void PurchaseSuccesful();
    void UnloadLevel() {}

    // The default look stretched over parent: the wheel icon, its price and the disabled cover.
    static AddWheelButton* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool BoardHasRoom() const;
};
