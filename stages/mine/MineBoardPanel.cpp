/*
 * Joins a grid of pieces with two buttons that add pieces to it. Initialize loads the grid and
 * subscribes to both buttons; their events end in AddNewNumber, which asks the slot manager for a
 * piece. The random button's offer is held in the _tempRewarded fields: ChangeNumber draws it and
 * writes the label, AddNumber hands it out and draws the next. OnFrame keeps both buttons in step
 * with the free cells. Create only builds and wires the parts, so Initialize has to follow, and
 * mineLiveEventManager has to be set from outside.
 */
#include "stages/mine/MineBoardPanel.h"

#include <algorithm>
#include <cstdint>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardButtonRow.h"
#include "stages/mine/MineAddNumberButton.h"
#include "stages/mine/MineAddNumberRewardedButton.h"
#include "stages/mine/MineBoardSlotManager.h"
#include "stages/mine/MineLiveEventManager.h"

namespace {

// Hides through the group rather than by switching the object off: the object stays active, while
// taps pass through it because raycasts are no longer blocked.
void SetGroup(Platform::CanvasGroup* group, bool visible) {
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->Interactable = visible;
    group->BlocksRaycasts = visible;
}

} // namespace

// Only the references are copied. The flags, the drawn offer and the gameplay controller take
// their defaults and no subscription is carried over, so a clone needs its own Initialize.
MineBoardPanel::MineBoardPanel(const MineBoardPanel& other)
    : Component(other), canvasGroup(other.canvasGroup), addNumberButton(other.addNumberButton),
      addNumberRewardedButton(other.addNumberRewardedButton), numberBoardsCanvasGroup(other.numberBoardsCanvasGroup),
      boardSlotManager(other.boardSlotManager), mineLiveEventManager(other.mineLiveEventManager) {}

void MineBoardPanel::OnCloned(const Platform::CloneContext& context) {
    // mineLiveEventManager is not remapped here: the clone keeps the handle copied by the
    // constructor and so belongs to the same event.
    context.Remap(canvasGroup);
    context.Remap(addNumberButton);
    context.Remap(addNumberRewardedButton);
    context.Remap(numberBoardsCanvasGroup);
    context.Remap(boardSlotManager);
}

PlayerWallet* MineBoardPanel::MineWallet() const {
    MineLiveEventManager* mine = mineLiveEventManager.Get();
    return mine != nullptr ? mine->PlayerWallet() : nullptr;
}

void MineBoardPanel::Initialize(GameplayController* gameplayController) {
    // 1.
    _gameplayController = gameplayController;
    if (MineBoardSlotManager* board = boardSlotManager.Get()) {
        // The cells are set up once, but the stored board is loaded at every call, and always
        // after the set-up.
        if (!board->IsInitialized) board->Initialize(gameplayController);
        board->LoadData();
    }
    // 2.
    if (MineAddNumberButton* add = addNumberButton.Get()) {
        // The wallet is looked up at each request instead of being stored, so the event may be set
        // after this point. The weak handle makes the source answer null once the panel is gone.
        const Platform::Ref<MineBoardPanel> self(this);
        add->walletSource = [self]() -> PlayerWallet* {
            const MineBoardPanel* panel = self.Get();
            return panel != nullptr ? panel->MineWallet() : nullptr;
        };
        add->Initialize();
        // Unsubscribing first keeps a repeated Initialize from stacking handlers; with two of
        // them, one tap would add two pieces.
        add->OnClickAddButton.Unsubscribe(this);
        add->OnClickAddButton.Subscribe(this, [this] { AddNewNumber(MathOperationType::Addition, 0); });
    }
    // 3.
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        random->Initialize();
        random->AddNumber.Unsubscribe(this);
        random->ChangeNumber.Unsubscribe(this);
        random->AddNumber.Subscribe(this, [this] { AddNumberRewardedButton_AddNumber(); });
        random->ChangeNumber.Subscribe(this, [this] { AddNumberRewardedButton_ChangeNumber(); });
    }
    // 4.
    IsInitialized = true;
}

void MineBoardPanel::SetActiveState(bool isActive) {
    IsActive = isActive;
    SetGroup(canvasGroup.Get(), isActive);
    if (MineAddNumberButton* add = addNumberButton.Get()) add->SetActiveState(isActive);
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get()) random->SetActiveState(isActive);
}

void MineBoardPanel::OnShown() {
    if (MineAddNumberButton* add = addNumberButton.Get()) add->UpdatePrice();
    MineAddNumberRewardedButton* random = addNumberRewardedButton.Get();
    if (random == nullptr) return;
    random->Object().SetActive(GameConfigs::Current().EnableMineRandomAddNumberButton);
    // A new offer is drawn even when the config hides the button, so the stored level and the
    // label stay valid. Restarting the timer afterwards gives this offer its full duration.
    AddNumberRewardedButton_ChangeNumber();
    random->ResetTimer();
}

void MineBoardPanel::AddNewNumber(MathOperationType operation, int level) {
    if (MineBoardSlotManager* board = boardSlotManager.Get(); board != nullptr && board->IsInitialized)
        board->CreateDraggableNumber(operation, level, false);
}

void MineBoardPanel::ApplyAddNumberOperation() { AddNewNumber(MathOperationType::Addition, 0); }

// Pure arithmetic, apart from the draw, so that it can be checked by itself. With highest level 9
// and minimum 3, a draw of -2 gives 7; with highest level 3 the sum is 1 and the minimum lifts it
// to 3. The sum is taken in 64 bits because two large ints could overflow.
int MineBoardPanel::RandomOfferLevel(int draw, int highestLevel, int minLevel) {
    const int64_t level = static_cast<int64_t>(draw) + static_cast<int64_t>(highestLevel);
    const int64_t floor = std::max<int64_t>(minLevel, 0);
    // The level is already at least 0 here, so the clamp matters at the top: it keeps the
    // narrowing back to int in range.
    return static_cast<int>(std::clamp<int64_t>(std::max(level, floor), 0, INT32_MAX));
}

void MineBoardPanel::AddNumberRewardedButton_ChangeNumber() {
    const GameConfigs& configs = GameConfigs::Current();
    int low = configs.MineRandomAddNumberMinFactor;
    int high = configs.MineRandomAddNumberMaxFactor;
    if (low > high) {
        // The flag limits the message to one per panel; without it, a wrong config would log again
        // at every new offer.
        if (!_warnedInvertedRange) {
            _warnedInvertedRange = true;
            Platform::Log::Error("MineBoardPanel: MineRandomAddNumberMinFactor (" + std::to_string(low) +
                                 ") is above MineRandomAddNumberMaxFactor (" + std::to_string(high) +
                                 "); the two are swapped.");
        }
        std::swap(low, high);
    }
    // Both ends can be drawn. Without an event the highest level counts as -1, so a draw of 1 then
    // gives level 0 before the minimum is applied.
    const int draw = Platform::Random::RangeInclusive(low, high);
    MineLiveEventManager* mine = mineLiveEventManager.Get();
    const int highest = mine != nullptr ? mine->GetHighestItemLevelForOperation(MathOperationType::Addition) : -1;
    // Operation and level are stored before the label is made from them, so the piece handed out
    // later is the one the button shows.
    _tempRewardedDraggableOperation = MathOperationType::Addition;
    _tempRewardedDraggableLevel = RandomOfferLevel(draw, highest, configs.MineRandomAddNumberMinLevel);
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get())
        random->ChangeText(MineLiveEventManager::GetOperationString(_tempRewardedDraggableOperation,
                                                                   _tempRewardedDraggableLevel));
}

void MineBoardPanel::AddNumberRewardedButton_AddNumber() {
    // The stored offer goes out before the next is drawn; the other way round, the player would
    // get a piece the label had not shown.
    AddNewNumber(_tempRewardedDraggableOperation, _tempRewardedDraggableLevel);
    AddNumberRewardedButton_ChangeNumber();
}

void MineBoardPanel::ResetSaveData() {
    MineBoardSlotManager* board = boardSlotManager.Get();
    if (board == nullptr) return;
    // The order counts: the pieces leave the cells first, then the stored text is replaced, and
    // only then is the board loaded. Loading before the text is replaced would bring the old
    // pieces back.
    board->UnloadLevel();
    // The finished event's pieces are gone from the store too: the board starts over as a
    // first board (two level-0 pieces), now and after a restart.
    if (board->DataManager) board->DataManager->SetLastSavedMathOperatorOnBoardData("");
    // A board that is not set up yet is not loaded here; Initialize loads it later.
    if (board->IsInitialized) board->LoadData();
}

void MineBoardPanel::SetVisibilityOfMergeBoard(bool visible) { SetGroup(numberBoardsCanvasGroup.Get(), visible); }

void MineBoardPanel::UnloadLevel() {
    if (MineBoardSlotManager* board = boardSlotManager.Get()) board->UnloadLevel();
    if (MineAddNumberButton* add = addNumberButton.Get()) add->UnloadLevel();
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get()) random->UnloadLevel();
}

bool MineBoardPanel::HasRoom() const {
    const MineBoardSlotManager* board = boardSlotManager.Get();
    return IsAddButtonsEnabled && board != nullptr && board->IsInitialized && board->HasEmptyBoardSlotController();
}

void MineBoardPanel::OnFrame() {
    if (!IsInitialized) return;
    // Asked anew each frame, so a merge, a new piece or a changed wallet shows on the buttons
    // without an event of its own.
    const bool room = HasRoom();
    if (MineAddNumberButton* add = addNumberButton.Get()) add->ButtonInteractable(room, MineWallet());
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get()) random->ButtonInteractable(room);
}

void MineBoardPanel::OnDestroy() {
    // These handlers hold the panel's raw pointer, so they must be gone before the panel is. A
    // button that was destroyed earlier yields null and is skipped.
    if (MineAddNumberButton* add = addNumberButton.Get()) add->OnClickAddButton.Unsubscribe(this);
    if (MineAddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        random->AddNumber.Unsubscribe(this);
        random->ChangeNumber.Unsubscribe(this);
    }
}

MineBoardPanel* MineBoardPanel::Create(Platform::RectTransform& parent, const Platform::Rect& area) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "MineBoardPanel");
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetPivot({0.f, 0.f});
    root.SetAnchoredPosition(area.Min());
    root.SetSizeDelta(area.Size());
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* panel = root.Object().AddComponent<MineBoardPanel>();
    panel->canvasGroup = group;

    const float rowShare = 0.3f;
    const float gap = UiTheme::Spacing;
    MineBoardSlotManager::Look look;
    // Finds the largest square cell that fits both ways. For an area of 1000 by 600 with gap 20,
    // padding 20, spacing 10, 5 columns and 2 rows: the grid gets 960 by 370, which allows (960 -
    // 40) / 5 = 184 by width and (370 - 10) / 2 = 180 by height, so cells are 180.
    const float gridWidth = std::max(area.width - 2.f * UiTheme::Padding, 0.f);
    const float gridHeight = std::max(area.height * (1.f - rowShare) - gap * 0.5f - 2.f * UiTheme::Padding, 0.f);
    const float cellByWidth =
        (gridWidth - look.Spacing.x * static_cast<float>(look.Columns - 1)) / static_cast<float>(look.Columns);
    const float cellByHeight =
        (gridHeight - look.Spacing.y * static_cast<float>(look.Rows - 1)) / static_cast<float>(look.Rows);
    // An area too small for the spacing makes the quotients zero or negative; the cell then stays
    // at 1.
    const float cell = std::max(std::min(cellByWidth, cellByHeight), 1.f);
    look.CellSize = {cell, cell};

    Platform::RectTransform& gridArea = UiTheme::MakeRect(root, "Board");
    gridArea.SetAnchors({0.f, rowShare}, {1.f, 1.f});
    // The same half gap is subtracted in gridHeight above; change both together or the cells no
    // longer fit.
    gridArea.SetOffsetMin({0.f, gap * 0.5f});
    gridArea.SetOffsetMax({0.f, 0.f});
    panel->numberBoardsCanvasGroup = gridArea.Object().AddComponent<Platform::CanvasGroup>();
    UiTheme::MakePanel(gridArea, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge);
    Platform::RectTransform& gridInner = UiTheme::MakeRect(gridArea, "Cells");
    UiTheme::Stretch(gridInner, UiTheme::Padding);
    panel->boardSlotManager = MineBoardSlotManager::Create(gridInner, look);

    const BoardButtonRow buttons = BoardButtonRow::Create(root, rowShare, gap);
    panel->addNumberButton = MineAddNumberButton::Create(buttons.addNumberArea);
    panel->addNumberRewardedButton = MineAddNumberRewardedButton::Create(buttons.randomNumberArea);
    return panel;
}
