/*
 * Builds and sizes the shared card of the task popups with static helpers that hold no state. One
 * Layout value should go to MakeCard, MakeRows and FitToRows alike, since the card and the row
 * column are positioned from the same margins. The card and column start without room for rows,
 * and FitToRows gives them their height once the row count is known.
 */
#include "core/ui/panels/TaskListCard.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;

RectTransform& TaskListCard::MakeCard(RectTransform& root, const Layout& layout) {
    // The backdrop is made before the card so that it lies behind it, and it catches the taps that
    // land beside the card.
    UiTheme::MakePanel(root, "Backdrop", UiTheme::Overlay, 0.f)->RaycastTarget = true;
    RectTransform& card = UiTheme::MakeRect(root, "Card");
    UiTheme::AnchorCenter(card, {layout.width, layout.rowsTop + layout.rowsBottom});
    UiTheme::MakePanel(card, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = true;
    return card;
}

GenericButton* TaskListCard::MakeCloseButton(RectTransform& card, float size) {
    GenericButton* close = UiTheme::MakeButton(card, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    UiTheme::AnchorAt(RectTransform::Of(close->Object()), {1.f, 1.f}, {size, size},
                      {-UiTheme::Padding, -UiTheme::Padding});
    return close;
}

VerticalLayoutGroup* TaskListCard::MakeRows(RectTransform& card, const Layout& layout) {
    RectTransform& rows = UiTheme::MakeRect(card, "Items");
    // The height of zero is a placeholder until FitToRows sets the real one.
    UiTheme::AnchorTop(rows, 0.f, layout.rowsTop, UiTheme::Padding);
    auto* column = rows.Object().AddComponent<VerticalLayoutGroup>();
    column->Spacing = UiTheme::Spacing;
    column->ChildControlWidth = true;
    // Height control together with forced expansion makes the rows share the column's height,
    // which is what shrinks them when FitToRows caps it.
    column->ChildControlHeight = true;
    column->ChildForceExpandWidth = true;
    column->ChildForceExpandHeight = true;
    return column;
}

// With 3 rows of 100 and a spacing of 10, the rows need 320. If the margins are 100 and 50 and
// maxHeight is 400, the cap is 250, so the card becomes 400 high and the rows squeeze into 250.
// Zero rows leave just the margins, without a negative spacing term.
void TaskListCard::FitToRows(RectTransform* card, VerticalLayoutGroup* column, int rows, float rowHeight,
                             const Layout& layout) {
    float rowsHeight =
        rows > 0 ? static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * UiTheme::Spacing : 0.f;
    rowsHeight = std::min(rowsHeight, layout.maxHeight - layout.rowsTop - layout.rowsBottom);
    if (card != nullptr) card->SetSizeDelta({layout.width, layout.rowsTop + rowsHeight + layout.rowsBottom});
    if (column != nullptr) UiTheme::AnchorTop(RectTransform::Of(column->Object()), rowsHeight, layout.rowsTop, UiTheme::Padding);
}

// Only the group's values change; the object itself stays active.
void TaskListCard::StartHidden(CanvasGroup& group) {
    group.Alpha = 0.f;
    group.Interactable = false;
    group.BlocksRaycasts = false;
}

void TaskListCard::ReportTap(std::string_view origin, bool feedback) {
    // Reported before the feedback check, so a silent tap still reaches analytics when there is
    // one.
    if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(origin);
    if (!feedback) return;
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
}
