#pragma once
// UpgradeItemWidget: the card through which the player buys one level of an upgrade item: its
// title, icon on a round plate, "Level N" and price, or the advertisement mark in the price's
// place while the level is bought by watching a rewarded advertisement. A tap is reported to
// the owner (OnClick with whether the advertisement paid), who buys the level; a tap on the
// advertisement face first shows the rewarded advertisement ("Upgrade_" + Key) and reports
// only when it paid. Every tap sends the analytics tap "Upgrade_" + Key with a medium haptic
// and the button sound. The board's offline-income card is one too (IUpgradeItemWidget).
//
// The owner keeps the card's face in step with the money (SetActive, SetRewardedActive); a
// card whose advertisement did not pay stays non-interactable until that next refresh.
#include <string>

#include "economy/upgrades/UpgradeItemBase.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/boardpanel/IUpgradeItemWidget.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class UpgradeItemWidget : public Platform::Component, public IUpgradeItemWidget {
public:
    PLATFORM_CLONEABLE(UpgradeItemWidget)

    static constexpr const char* OriginPrefix = "Upgrade_";
    // The card's size in the strip (canvas units); the strip sets the width.
    static constexpr float CardHeight = 124.f;
    static constexpr float IconPlateSize = 96.f;

    UpgradeItemWidget() = default;
    UpgradeItemWidget(const UpgradeItemWidget& other);

    // --- Set by the builder.
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> priceText;
    // Where the icon is drawn (in code, from the item's icon name), and its round plate.
    Platform::Ref<Platform::RectTransform> iconImage;
    Platform::Ref<Platform::Image> background;
    // Shown instead of the price while the tap is paid by an advertisement.
    Platform::Ref<Platform::SceneObject> rewardedIcon;
    // Keep the template's own icon and plate.
    bool useEmbeddedVisuals = false;

    // (widget, paid by an advertisement); emptied when the widget is destroyed.
    Platform::Event<UpgradeItemWidget*, bool> OnClick;

    // Stores the item, sets the title, draws the icon and plate (unless useEmbeddedVisuals),
    // binds the tap, makes the card interactable and shows its level and price.
    virtual void Initialize(UpgradeItemBase& item);
    // "Level {0}" with the stored level and the item's price text.
    virtual void UpdateData();
    // The advertisement mark instead of the price (on) or the price (off).
    virtual void SetRewardedActive(bool on);
    // The card's button interactable or not.
    void SetActive(bool active);
    bool IsRewardedActive() const { return _rewardedActive; }
    // The tap: see the header's comment.
    void ButtonClicked();
    // "Upgrade_" + the item's key ("" without an item).
    std::string Origin() const;
    // The card's button (looked up on the object on first use when not set).
    Platform::Button* Button();

    // --- IUpgradeItemWidget (the board's offline-income card).
    void InitializeWidget(UpgradeItemBase& item) override { Initialize(item); }
    UpgradeItemBase* UpgradeItem() override { return _upgradeItem; }
    int ItemPrice() override;
    bool ItemRewardedOpen() override;
    void SetWidgetVisible(bool visible) override;
    void SetWidgetInteractable(bool interactable) override { SetActive(interactable); }
    void RefreshData() override { UpdateData(); }
    Platform::Event<IUpgradeItemWidget*, bool>& OnUpgradeClicked() override { return _upgradeClicked; }

    const UpgradeItemBase* Item() const { return _upgradeItem; }

    // The card's default look as a template (not in the scene): a rounded button with the
    // icon plate on the left and the title, level and price beside it.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "UpgradeItemWidget");

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    // Item, title, icon and plate, as Initialize does them.
    void InitializeVisuals(UpgradeItemBase& item);
    // Raises OnClick (and the board's event) unless the widget is gone.
    void RaiseClick(bool rewarded);
    // The analytics tap, the medium haptic and the button sound.
    void ReportTap() const;
    // Builds the card's content into a button's rectangle (shared with the two-price form).
    static void BuildCard(Platform::RectTransform& card, UpgradeItemWidget& widget);

    UpgradeItemBase* _upgradeItem = nullptr;
    Platform::Ref<Platform::Button> _button;
    bool _rewardedActive = false;
    bool _tapBound = false;

private:
    Platform::Event<IUpgradeItemWidget*, bool> _upgradeClicked;
};
