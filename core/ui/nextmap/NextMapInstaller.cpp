/*
 * Adds the task button and the task popup to the gameplay panel and wires them up. Install places
 * the button where the price button stands, slots the popup in below the trash can, stores both on
 * the panel and joins them to its screen links. The one manager source serves both the popup and
 * the links, and it is a function because the manager need not exist yet.
 */
#include "core/ui/nextmap/NextMapInstaller.h"

#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/nextmap/NextMapScreenLinks.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/UITrashCan.h"

using namespace Platform;

namespace {

// Just under the trash can (and so under the dragged piece), or last when there is none.
void PutUnderTrashCan(GameplayPanel& gameplay, SceneObject& object) {
    UITrashCan* trash = gameplay.uiTrashCan.Get();
    // Sibling order only compares children of one parent, so a trash can sitting elsewhere is no
    // guide and the object stays where it is.
    if (trash == nullptr || trash->Object().Parent() != &gameplay.Object()) return;
    // Taking over the trash can's index moves the can up by one: with the can at 5 and the popup
    // behind it, the popup becomes 5 and the can 6, drawn over it.
    object.GetTransform().SetSiblingIndex(trash->GetTransform().SiblingIndex());
}

// Where the price button stands: its lower right corner on the board's top edge.
void PlaceLikePriceButton(GameplayPanel& gameplay, RectTransform& rect) {
    if (NextMapCurrencyButton* price = gameplay.nextMapCurrencyButton.Get()) {
        const RectTransform& priceRect = RectTransform::Of(price->Object());
        rect.SetAnchors(priceRect.AnchorMin(), priceRect.AnchorMax());
        rect.SetPivot(priceRect.Pivot());
        rect.SetSizeDelta(priceRect.SizeDelta());
        rect.SetAnchoredPosition(priceRect.AnchoredPosition());
        return;
    }
    // Both anchors are the same point on the right edge, and the pivot (1, 0) puts the button's
    // lower right corner on it.
    rect.SetAnchors({1.f, GameScreens::BoardAreaHeightShare}, {1.f, GameScreens::BoardAreaHeightShare});
    rect.SetPivot({1.f, 0.f});
    rect.SetSizeDelta(GameScreens::NextMapButtonSize);
}

} // namespace

NextMapInstaller::Installed NextMapInstaller::Install(GameplayPanel& gameplay,
                                                      std::function<NumboAchievementManager*()> achievements) {
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    Installed installed;
    installed.Button = NextMapAchievementButton::Create(screen);
    RectTransform& buttonRect = RectTransform::Of(installed.Button->Object());
    PlaceLikePriceButton(gameplay, buttonRect);
    // It can cover the same spot as the price button, so it starts switched off.
    installed.Button->Object().SetActive(false);
    gameplay.PutWithHud(installed.Button->Object());

    installed.Popup = NextMapAchievementPopup::Create(screen);
    // Copied, not moved, because the same function is still needed for the screen links below. It
    // has to be set before the popup's OnInitialize asks for the manager.
    installed.Popup->achievementManagerSource = achievements;
    PutUnderTrashCan(gameplay, installed.Popup->Object());

    gameplay.nextMapAchievementButton = installed.Button;
    gameplay.nextMapAchievementPopup = installed.Popup;
    // The panel's present links are passed in and the result takes their place, so this reads and
    // replaces the same field.
    gameplay.screenLinks =
        NextMapScreenLinks::Install(gameplay.screenLinks, installed.Button, installed.Popup, std::move(achievements));
    return installed;
}
