#pragma once
// IUpgradeItemWidget: the least the board needs of an upgrade widget (the offline-income
// widget beside the board): show it for an upgrade item, tell the item's money price and
// whether it may be opened by advertisement, show or hide it, enable it, switch its price for
// the advertisement icon, refresh it after an upgrade, and report its taps with whether the
// tap pays by advertisement. The upgrade screens' widget component implements it.
#include "platform/events/Event.h"

class UpgradeItemBase;

class IUpgradeItemWidget {
public:
    virtual ~IUpgradeItemWidget() = default;

    virtual void InitializeWidget(UpgradeItemBase& item) = 0;
    virtual UpgradeItemBase* UpgradeItem() = 0;
    // The item's money price for its next level, and whether an advertisement may pay it.
    virtual int ItemPrice() = 0;
    virtual bool ItemRewardedOpen() = 0;
    virtual void SetWidgetVisible(bool visible) = 0;
    virtual void SetWidgetInteractable(bool interactable) = 0;
    // Shows the advertisement icon instead of the price.
    virtual void SetRewardedActive(bool rewarded) = 0;
    virtual void RefreshData() = 0;
    // (widget, paid by advertisement)
    virtual Platform::Event<IUpgradeItemWidget*, bool>& OnUpgradeClicked() = 0;
};
