#pragma once
// CurrencyOrRewardedButton: one offer paid either with gold or by watching a rewarded
// advertisement. Two overlapping parts share the button's area: the active part is wide and
// shows its full face, the other is narrow and shows its collapsed face (the rewarded part lies
// left, the gold part right). A tap on the narrow part only swaps them (an animated swap of
// widths and faces); a tap on the wide part is the player's choice and is reported to the
// owner, who pays from the gold wallet or shows the advertisement. The rewarded part is enabled
// exactly while the advertisement manager reports a rewarded advertisement ready.
//
// A swap that is cut short (the object deactivated or destroyed, the tween killed by a map
// change) still leaves the button in its final state: the swap's targets applied and the
// whole button interactable again as SetActiveState last asked.
#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Platform

namespace KaltroGames::Marketing::Ads {
class AdsManager;
}

class CurrencyOrRewardedButton : public Platform::Component {
public:
    // One of the two parts: its rectangle, its tap target and its two faces.
    struct Part {
        Platform::Ref<Platform::RectTransform> container;
        Platform::Ref<Platform::Button> button;
        Platform::Ref<Platform::CanvasGroup> deactiveContent; // the collapsed face
        Platform::Ref<Platform::CanvasGroup> activeContent;   // the full face
    };
    enum class PartKind { None = 0, Currency = 1, Rewarded = 2 };

    // --- Set by the builder.
    Part currencyPart;
    Part rewardedPart;
    Platform::Ref<Platform::Text> currencyPriceText;
    // The price on the gold part's collapsed face (optional): the amount over the gold icon.
    Platform::Ref<Platform::Text> currencyCollapsedPriceText;
    int activePartPercentage = 75;
    int overlapPercentage = 5;
    float switchDuration = 0.2f;
    // Canvas units between a face and its part's edges.
    static constexpr float CollapsedFaceInset = 12.f;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    int32_t CurrencyPrice = 0;
    // The button's own fading group and rectangle (taken by Initialize).
    Platform::Ref<Platform::CanvasGroup> CanvasGroup;
    Platform::Ref<Platform::RectTransform> RectTransform;
    // The part now wide; None before Initialize.
    PartKind ActivePart = PartKind::None;

    // (price) a tap on the wide gold part.
    Platform::Event<int> OnCurrencyButtonClicked;
    // A tap on the wide rewarded part.
    Platform::Event<> OnRewardedButtonClicked;

    // Once, by the owner: widths from the rectangle's current width, taps bound, the rewarded
    // part wide at once, the rewarded part's button following the advertisement readiness,
    // SetActiveState(true). Later calls do nothing.
    void Initialize();
    // Stores the price and shows its kilo text followed by " <sprite=2>" (and on the collapsed
    // gold face, when there is one, the kilo text over the icon).
    void SetCurrencyPrice(int price);
    // The whole button interactable or not; while a swap plays, its end applies the value.
    void SetActiveState(bool isActive);
    // Makes a part the wide one: animated over switchDuration, or at once.
    void SetActivePart(PartKind part, bool instant);
    // A tap on a part (what its button's click does): on the narrow part a swap, on the wide
    // part its event. Ignored unless the part's button and the whole button are interactable.
    void TapPart(PartKind part);

    bool IsSwitching() const;
    float ActivePartWidth() const { return _activePartWidth; }
    float DeactivePartWidth() const { return _deactivePartWidth; }
    Part& GetPart(PartKind part) { return part == PartKind::Currency ? currencyPart : rewardedPart; }

    // The price text: kilo text of the price and " <sprite=2>" (the gold icon).
    static std::string PriceText(int price);
    // The collapsed gold face's text: kilo text of the price, a line break and the gold icon.
    static std::string CollapsedPriceText(int price);
    // How far the two parts overlap at the widths Initialize took (never negative).
    float OverlapWidth() const;
    // The part widths for a button width: floor(width x active% / 100) and
    // floor(width x (overlap% - active% + 100) / 100), saturated and never negative.
    static float ActiveWidthFor(float width, int activePercentage);
    static float DeactiveWidthFor(float width, int activePercentage, int overlapPercentage);

    // The default look, stretched over parent: the rewarded part on the left with a watch face
    // ("AD FREE"), the gold part on the right with the gold price; collapsed, the rewarded part
    // shows "AD" and the gold part the price over the gold icon. Not initialised (the owner
    // calls Initialize, which keeps each collapsed face clear of the wide part over it).
    static CurrencyOrRewardedButton* Create(Platform::RectTransform& parent);

    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyTargets(PartKind active);
    void KeepCollapsedFaceUncovered(Part& part, PartKind kind);
    void FinishSwitch();
    void RewardedReadyStateChanged(bool ready);
    void BindTaps();
    void UnbindTaps();

    float _activePartWidth = 0.f;
    float _deactivePartWidth = 0.f;
    float _buttonWidth = 0.f;
    Platform::SequenceHandle _switchSequence;
    bool _switching = false;
    bool _tapsBound = false;
    KaltroGames::Marketing::Ads::AdsManager* _ads = nullptr;
    uint64_t _readySubscription = 0;
};
