/*
 * Builds the mine event's three interface objects inside the gameplay screen, sets their place and
 * drawing order, then hands them to the mine event, the gameplay panel and the screen links. The
 * links are made last because they take all three objects. A missing event, or one of another
 * type, leaves a null pointer and the objects are built all the same.
 */
#include "stages/mine/ui/MineInstaller.h"

#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "platform/math/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/UITrashCan.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/ui/MineLiveEventButton.h"
#include "stages/mine/ui/MineLiveEventPopup.h"
#include "stages/mine/ui/MineLiveEventUIPanel.h"
#include "stages/mine/ui/MineScreenLinks.h"

using namespace Platform;

namespace {

// Just under the trash can (and so under the dragged piece), or last when there is none.
void PutUnderTrashCan(GameplayPanel& gameplay, SceneObject& object) {
    UITrashCan* trash = gameplay.uiTrashCan.Get();
    // A sibling index only has meaning among children of one parent, so a trash can held elsewhere
    // gives no usable position.
    if (trash == nullptr || trash->Object().Parent() != &gameplay.Object()) return;
    // Taking the trash can's index moves the can one step up: from index 5, the object gets 5 and
    // the can 6.
    object.GetTransform().SetSiblingIndex(trash->GetTransform().SiblingIndex());
}

} // namespace

MineInstaller::Installed MineInstaller::Install(GameplayPanel& gameplay, LiveEventManagerBase* mineEvent) {
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    Installed installed;
    auto* mine = dynamic_cast<MineLiveEventManager*>(mineEvent);

    // The in-stage screen over the board's area (the main board is off in the mine stage).
    const Vector2 size = screen.Size();
    const float boardHeight = size.y * GameScreens::BoardAreaHeightShare;
    const float inset = UiTheme::Padding;
    // The inset is taken from both sides: with an inset of 20, a width of 1000 leaves 960.
    installed.StageScreen = MineLiveEventUIPanel::Create(
        screen, Rect(inset, inset, size.x - 2.f * inset, boardHeight - 2.f * inset));
    installed.StageScreen->Object().SetActive(false);
    gameplay.PutWithHud(installed.StageScreen->Object());
    if (mine != nullptr) mine->boardPanel = installed.StageScreen->boardPanel;

    // The HUD button at the playfield's top right, under the top bar.
    installed.Button = MineLiveEventButton::Create(screen);
    // The anchor is the top right corner, so the negative offsets move the button left and down.
    UiTheme::AnchorAt(RectTransform::Of(installed.Button->Object()), {1.f, 1.f}, UiTheme::IconButtonSize * 1.25f,
                      {-UiTheme::Margin, -(GameScreens::HudTopHeight + UiTheme::Spacing)});
    gameplay.PutWithHud(installed.Button->Object());

    installed.Popup = MineLiveEventPopup::Create(screen);
    installed.Popup->mineLiveEventManager = mine;
    PutUnderTrashCan(gameplay, installed.Popup->Object());

    gameplay.mineLiveEventButton = Ref<Platform::Button>(installed.Button->button.Get());
    gameplay.mineLiveEventPopup = installed.Popup;
    gameplay.screenLinks = MineScreenLinks::Install(gameplay.screenLinks, &gameplay, installed.Button, installed.Popup,
                                                    installed.StageScreen);
    return installed;
}
