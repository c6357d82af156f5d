#pragma once
// WheelLockedArea: one locked rectangle over wheel-grid cells, a world-space interface canvas
// with one button that covers the cells (so the pointer meets the interface, not the cells,
// and no wheel is dragged from or onto them). It opens once: for money, for gold or by a
// rewarded advertisement ("WheelSystemAreaUnlock"). Each frame its button is interactable
// exactly while the area can be bought now (the disabled image shows otherwise).
#include <cstdint>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/sockets/SlotState.h"

class PlayerWallet;

namespace Platform {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
} // namespace Platform

namespace Kaltro::Tallix::WheelSystem {

class WheelLockedArea : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelLockedArea)

    // The rewarded placement and the tap's analytics origin.
    static constexpr std::string_view UnlockOrigin = "WheelSystemAreaUnlock";
    // Canvas units per world unit: the canvas object is scaled down by this much.
    static constexpr float CanvasUnitsPerWorldUnit = 100.f;

    WheelLockedArea() = default;
    WheelLockedArea(const WheelLockedArea& other);

    // --- Set in the template (see CreateTemplate).
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> disabledImage;
    Platform::Ref<Platform::CanvasGroup> currencyBuyContainer;
    Platform::Ref<Platform::Text> currencyBuyAmountText;
    Platform::Ref<Platform::CanvasGroup> rewardedBuyContainer;

    // --- State.
    bool IsInitialized = false;
    SlotState AreaState = SlotState::None;
    int32_t BuyPrice = 0;
    bool IsBuyableWithRewarded = false;
    bool IsBuyableWithGold = false;
    int32_t AreaIndex = 0;

    // (area, new state) on a change that is not silent.
    Platform::Event<WheelLockedArea*, SlotState> OnAreaStateChanged;

    // width, height: the covered rectangle in world units.
    void Initialize(int areaIndex, float width, float height, SlotState state, bool isRewarded);
    void ChangeFieldState(SlotState state, bool silent);
    // Nothing for a rewarded area; else BuyPrice and the price label (gold or money icon).
    void SetPrice(int price);
    void SetIsBuyableWithRewarded(bool value) { IsBuyableWithRewarded = value; }
    void SetIsBuyableWithGold(bool value) { IsBuyableWithGold = value; }
    void ButtonClicked();
    // Acquired never; rewarded while no rewarded advertisement is ready; money while the money
    // wallet cannot cover BuyPrice; gold never.
    bool IsBlocked() const;
    // The canvas is shown.
    bool IsCanvasShown() const;

    // A template (outside the live scene): a world-space canvas with a translucent cover, the
    // button over all of it, the disabled cover, the price label and the rewarded label.
    static Platform::SceneObject* CreateTemplate();

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    static PlayerWallet* MoneyWallet();
    static PlayerWallet* GoldWallet();
    void ReportTap() const;
    void RewardedCompleted();

    bool _clickBound = false;
    bool _lastBlocked = false;
    bool _blockApplied = false;
    int32_t _shownPrice = -1;
    bool _shownGold = false;
};

} // namespace Kaltro::Tallix::WheelSystem
