/*
 * Adds the tutorial to a gameplay screen that is already built. Install creates the panel, places
 * it among the screen's children, hands it the board, the drag input and the sockets, puts a fader
 * on each button it finds, and finally wraps the screen's links so that the panel gets its calls.
 * The buttons are looked up once, here, so a button added later gets no fader.
 */
#include "playfield/tutorial/TutorialInstaller.h"

#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/UITrashCan.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/tutorial/TutorialControlllerPanel.h"
#include "playfield/tutorial/TutorialScreenLinks.h"

using namespace Platform;

namespace {

// A group of the tutorial's own on the object (the object's own groups stay the object's).
Ref<CanvasGroup> FaderOn(SceneObject* object) {
    // A missing button gives an empty reference, which the panel skips.
    if (object == nullptr) return {};
    auto* group = object->AddComponent<CanvasGroup>();
    return Ref<CanvasGroup>(group);
}

template <typename T>
SceneObject* ObjectOf(const Ref<T>& ref) {
    T* component = ref.Get();
    return component != nullptr ? &component->Object() : nullptr;
}

// The hint line's centre: above the board, left of the next-map button.
Vector2 HintPosition(const RectTransform& screen) {
    // The line sits a quarter of the button's width left of the middle: on a screen 1080 wide with
    // a button 200 wide, x is 540 - 50 = 490.
    const Vector2 size = screen.Size();
    return {size.x * 0.5f - GameScreens::NextMapButtonSize.x * 0.25f,
            size.y * GameScreens::BoardAreaHeightShare + 72.f};
}

} // namespace

TutorialControlllerPanel* TutorialInstaller::Install(GameplayPanel& gameplay,
                                                     std::function<SlotManagerBase*()> currentSockets) {
    RectTransform& screen = RectTransform::Of(gameplay.Object());
    TutorialControlllerPanel* tutorial = TutorialControlllerPanel::Create(screen, HintPosition(screen));
    if (UITrashCan* trash = gameplay.uiTrashCan.Get()) {
        const int trashIndex = trash->GetTransform().SiblingIndex();
        // Taking over the trash can's index pushes the can one place up, so it draws over the
        // hints: a can at 5 moves to 6 and the panel gets 5. The index means something only among
        // children of the same parent, hence the check.
        if (trash->Object().Parent() == &gameplay.Object()) tutorial->GetTransform().SetSiblingIndex(trashIndex);
    }
    tutorial->boardPanel = gameplay.boardPanel;
    tutorial->dragInputPanel = gameplay.dragInputPanel;
    // Kept as a function and not as a result, since the sockets change with the map.
    tutorial->currentSockets = std::move(currentSockets);
    // Without a board panel these four faders stay empty, and the ones below are still set.
    if (BoardPanel* board = gameplay.boardPanel.Get()) {
        tutorial->randomAddNumberButtonFader = FaderOn(ObjectOf(board->addNumberRewardedButton));
        tutorial->offlineIncomeUpgradeFader = FaderOn(ObjectOf(board->offlineUpgradeItemWidget));
        tutorial->upgradesPanelFader = FaderOn(board->upgradesPanel.Get());
        tutorial->wheelModeButtonFader = FaderOn(ObjectOf(board->wheelSystemButton));
    }
    tutorial->storageButtonFader = FaderOn(ObjectOf(gameplay.storageButton));
    tutorial->mineEventButtonFader = FaderOn(ObjectOf(gameplay.mineLiveEventButton));
    tutorial->nextMapMoneyButtonFader = FaderOn(ObjectOf(gameplay.nextMapCurrencyButton));
    tutorial->nextMapTaskButtonFader = FaderOn(ObjectOf(gameplay.nextMapAchievementButton));
    tutorial->goldButtonFader = FaderOn(ObjectOf(gameplay.shopButton));
    tutorial->goldQuickStoreButtonFader = FaderOn(ObjectOf(gameplay.quickStoreIapCurrencyButton));
    // The present links go in as the wrapped ones, so their hooks keep running. This comes last,
    // when the panel already has all its settings.
    gameplay.screenLinks = TutorialScreenLinks::Install(gameplay.screenLinks, tutorial);
    return tutorial;
}
