/*
 * Joins a merge board to its two add-number buttons, the wheel button and the offline upgrade
 * widget. Initialize stores the controller and subscribes to the widgets, OnShown loads the saved
 * pieces and draws the random offer, and OnFrame tells the buttons whether they may be used. The
 * offer is held in OfferedOperation and OfferedLevel: ChangeAddNumberRewardedButtonNumber draws it
 * when the countdown runs out, and AddNumberRewardedButton_AddNumber places it once paid for and
 * draws the next.
 */
#include "playfield/boardpanel/BoardPanel.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GameUtilities.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/boardpanel/AddNumberButton.h"
#include "playfield/boardpanel/AddNumberRewardedButton.h"
#include "playfield/boardpanel/BoardButtonRow.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "playfield/boardpanel/IUpgradeItemWidget.h"
#include "playfield/bumpers/OperationItem.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

const GameConfigs& Configs() { return GameConfigs::Current(); }

} // namespace

// Null both when no widget is set and when the component does not implement the interface, so
// callers need just one test.
IUpgradeItemWidget* BoardPanel::OfflineWidget() const {
    return dynamic_cast<IUpgradeItemWidget*>(offlineUpgradeItemWidget.Get());
}

void BoardPanel::Initialize(GameplayController& gameplayController) {
    // Later calls do nothing, which keeps the handlers below from being subscribed twice.
    if (IsInitialized) return;
    _gameplayController = &gameplayController;
    if (BoardSlotManager* board = boardSlotManager.Get()) board->Initialize(&gameplayController);
    else Platform::Log::Error("BoardPanel: no board manager; pieces cannot be placed");

    if (AddNumberButton* add = addNumberButton.Get())
        add->OnClickAddButton.Subscribe(this, [this] { ApplyAddNumberOperation(); });
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        random->ChangeNumber.Subscribe(this, [this] { ChangeAddNumberRewardedButtonNumber(); });
        random->AddNumber.Subscribe(this, [this] { AddNumberRewardedButton_AddNumber(); });
    }
    if (Platform::Button* wheel = wheelSystemButton.Get())
        wheel->OnClick.Subscribe(this, [this] { WheelSystemButton_OnClick(); });
    if (IUpgradeItemWidget* widget = OfflineWidget()) {
        // The widget is subscribed even when there is no upgrade item; the click and currency
        // handlers test UpgradeItem themselves.
        if (UpgradeItemBase* item = BoardPanelServices::Current().OfflineIncomeUpgrade()) widget->InitializeWidget(*item);
        widget->OnUpgradeClicked().Subscribe(
            this, [this](IUpgradeItemWidget* w, bool withRewarded) { OfflineUpgradeItemWidget_OnClick(w, withRewarded); });
    }
    IsInitialized = true;
}

void BoardPanel::OnShown() {
    const GameConfigs& configs = Configs();
    BoardPanelServices& services = BoardPanelServices::Current();
    // The saved pieces go onto an empty board only (a map's unload empties it, by this panel
    // or directly through the gameplay controller's seam): showing the screen again on the
    // same map must not place them a second time. An emptied board is saved as empty, so
    // loading it again places nothing.
    if (BoardSlotManager* board = boardSlotManager.Get(); board != nullptr && board->GetActiveBoardSlotCount() == 0)
        board->LoadData();
    if (AddNumberButton* add = addNumberButton.Get()) add->Initialize();
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        // Must precede the draw below, because Initialize binds the taps and refills the bar,
        // while the draw sets the price and label.
        random->Initialize();
        random->Object().SetActive(configs.EnableRandomAddNumberButton);
        // When no offer can be drawn, the earlier one stays and its countdown runs on from where
        // it was.
        if (ChangeAddNumberRewardedButtonNumber()) random->ResetTimer();
    }
    const bool wheelEnabled = services.IsWheelSystemEnabled();
    // The upgrades panel and the wheel button exclude each other; the offline widget below goes
    // with the wheel, and only while the vault panel is off.
    if (Platform::SceneObject* upgrades = upgradesPanel.Get()) upgrades->SetActive(!wheelEnabled);
    if (Platform::Button* wheel = wheelSystemButton.Get()) wheel->Object().SetActive(wheelEnabled);
    if (IUpgradeItemWidget* widget = OfflineWidget())
        widget->SetWidgetVisible(wheelEnabled && configs.EnableOfflineIncomeUpgrade && !configs.EnableVaultPanel);
}

void BoardPanel::SetActiveState(bool isActive) {
    IsActive = isActive;
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = isActive ? 1.f : 0.f;
        group->Interactable = isActive;
        group->BlocksRaycasts = isActive;
    }
    // The buttons keep an active state of their own, so they are told separately; the random
    // button's countdown stops while it is inactive.
    if (AddNumberButton* add = addNumberButton.Get()) add->SetActiveState(isActive);
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) random->SetActiveState(isActive);
}

// The drawn offer is not cleared here: OfferedOperation and OfferedLevel keep their values, and
// the random button only restarts its countdown.
void BoardPanel::UnloadLevel() {
    if (BoardSlotManager* board = boardSlotManager.Get()) board->UnloadLevel();
    if (AddNumberButton* add = addNumberButton.Get()) add->UnloadLevel();
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) random->UnloadLevel();
}

void BoardPanel::AddNewNumber(MathOperationType operation, int level) {
    if (operation == MathOperationType::None) {
        Platform::Log::Error("BoardPanel: a piece without an operation is not placed");
        return;
    }
    if (BoardSlotManager* board = boardSlotManager.Get()) board->CreateDraggableNumber(operation, level, false);
}

// Money comes first and an advertisement is offered only when it falls short. With a price of 500,
// 600 money enables the plain upgrade, while 300 enables the rewarded one if it is open and an
// advertisement is ready.
void BoardPanel::MainPlayerCurrencyUpdated(int money) {
    IUpgradeItemWidget* widget = OfflineWidget();
    if (widget == nullptr || widget->UpgradeItem() == nullptr) return;
    const bool enough = money >= widget->ItemPrice();
    const bool byAdvertisement =
        !enough && widget->ItemRewardedOpen() && BoardPanelServices::Current().IsRewardedAdsReady();
    widget->SetWidgetInteractable(enough || byAdvertisement);
    widget->SetRewardedActive(byAdvertisement);
}

// The chance is in percent and is rounded to a whole threshold that itself still counts as
// multiplication: 24.6 becomes 25, so a draw of 25 multiplies and 26 adds.
MathOperationType BoardPanel::OperationForDraw(int draw, float chance) {
    const int32_t threshold = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(chance));
    return draw <= threshold ? MathOperationType::Multiplication : MathOperationType::Addition;
}

int BoardPanel::RandomOfferGoldPrice(int highestLevel, bool multiplication) {
    const GameConfigs& configs = Configs();
    const std::vector<int>& table = multiplication ? configs.AddFreeBumperMultiplyOperationGoldPriceList
                                                   : configs.AddFreeBumperAddOperationGoldPriceList;
    // The price is looked up by the highest level on hand, with a negative level treated as 0.
    return GenericUtilities::PriceFromTable(table, std::max(highestLevel, 0),
                                            multiplication ? "AddFreeBumperMultiplyOperationGoldPriceList"
                                                           : "AddFreeBumperAddOperationGoldPriceList");
}

void BoardPanel::ApplyAddNumberOperation() {
    const GameConfigs& configs = Configs();
    BoardPanelServices& services = BoardPanelServices::Current();
    const int draw = Platform::Random::Range(0, 100);
    // The bonus from the services is added to the configured percentage before rounding, so 20
    // with a bonus of 5 draws against 25.
    const MathOperationType operation =
        OperationForDraw(draw, configs.MultiplyOperationSpawnChance + services.MultiplyChanceBonus());
    // Both are required outputs of the level calculation and are not used here; only the returned
    // level matters.
    int preLevel = 0;
    float postLevelChance = 0.f;
    const int level = GameUtilities::CalculateUpgradableLevelChance(services.AddNumberValueFactor(), 0, preLevel,
                                                                    postLevelChance);
    AddNewNumber(operation, level);
}

// Returns true only when a new offer was stored. Both random numbers are taken before the checks,
// so a failed draw uses them up too, but it leaves the offer, price, label and countdown as they
// were.
bool BoardPanel::ChangeAddNumberRewardedButtonNumber() {
    const GameConfigs& configs = Configs();
    const int draw = Platform::Random::Range(0, 100);
    const MathOperationType operation = OperationForDraw(draw, configs.RandomAddNumberMultiplyOperationSpawnChance);
    const int offset = Platform::Random::RangeInclusive(configs.RandomAddNumberMinFactor, configs.RandomAddNumberMaxFactor);
    GameplayController* controller = _gameplayController.Get();
    if (controller == nullptr) return false;
    const int highest = controller->GetHighestItemLevelForOperation(operation);
    if (highest < 0) return false; // no piece of that operation anywhere: the offer stays

    // The offset may lower the level as well as raise it: highest 5 with offset -2 gives 3, which
    // a configured minimum of 4 lifts to 4. The extra 0 keeps the level from going negative if the
    // configured minimum does, and the saturating sum cannot overflow.
    int level = Platform::NumberConvert::SaturatingAdd(highest, offset);
    level = std::max({level, configs.RandomAddNumberMinLevel, 0});
    OfferedOperation = operation;
    OfferedLevel = level;
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        // The price follows the highest level, not the offered one: with highest 5 and offset -2
        // the offer is still priced for level 5.
        UpdatePrice(*random, highest, operation == MathOperationType::Multiplication);
        // This also restarts the button's countdown, through ChangeText.
        random->ChangeText(OperationItem::GetOperationString(operation, level));
    }
    return true;
}

void BoardPanel::UpdatePrice(AddNumberRewardedButtonBase& button, int highestLevel, bool multiplication) {
    // The button ignores a price of 0 or less, so the previous offer's price would then remain.
    button.UpdatePrice(RandomOfferGoldPrice(highestLevel, multiplication));
}

// Runs after a successful purchase, from gold or from an earned reward, through the button's
// AddNumber event.
void BoardPanel::AddNumberRewardedButton_AddNumber() {
    if (OfferedOperation == MathOperationType::None) {
        Platform::Log::Error("BoardPanel: no random offer has been drawn yet; nothing is placed");
        return;
    }
    int level = OfferedLevel;
    // The controller has the last word on the level, so the placed piece can differ from the
    // label; without a controller the offered level is used as drawn.
    if (GameplayController* controller = _gameplayController.Get())
        level = controller->GetMinMergableData(OfferedOperation, OfferedLevel);
    if (BoardSlotManager* board = boardSlotManager.Get()) board->CreateDraggableNumber(OfferedOperation, level, false);
    // The next offer is drawn at once. If that fails, the same offer stays on sale.
    ChangeAddNumberRewardedButtonNumber();
}

// Describes the next level without placing anything. If the factor splits into 2 full steps, the
// text names addition and multiplication at level 3, and chance receives the remainder.
void BoardPanel::GetUpgradableLevelChanceInfo(float chanceFactor, std::string& text, float& chance) {
    int steps = 0;
    float remaining = 0.f;
    // Only the split is wanted: a fixed draw, so no shared random number is used up.
    GameUtilities::CalculateUpgradableLevelChanceWithDraw(chanceFactor, 0, steps, remaining, 100.f);
    const int next = Platform::NumberConvert::SaturatingAdd(steps, 1);
    text = OperationItem::GetOperationString(MathOperationType::Addition, next) + " or " +
           OperationItem::GetOperationString(MathOperationType::Multiplication, next);
    chance = remaining;
}

// False without a board, which disables the random button as well as the plain one.
bool BoardPanel::HasRoom() const {
    const BoardSlotManager* board = boardSlotManager.Get();
    return IsAddButtonsEnabled && board != nullptr && board->HasEmptyBoardSlotController();
}

// The random button accepts taps only after this call has allowed it, so room is checked again
// every frame, also after a piece was placed or merged.
void BoardPanel::OnFrame() {
    if (!IsInitialized) return;
    const bool room = HasRoom();
    if (AddNumberButton* add = addNumberButton.Get()) add->ButtonInteractable(room, BoardPanelServices::Current().MoneyWallet());
    // No offer yet: nothing to sell.
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get())
        random->ButtonInteractable(room && OfferedOperation != MathOperationType::None);
}

void BoardPanel::WheelSystemButton_OnClick() {
    // The stage changes only when a controller is set; the tap is reported, felt and heard either
    // way.
    if (GameplayController* controller = _gameplayController.Get())
        controller->ChangeCurrentStage(GameplayStage::Wheel, false);
    BoardPanelServices& services = BoardPanelServices::Current();
    services.ButtonTapped(WheelTapOrigin);
    services.DoHaptic(Platform::HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

void BoardPanel::OfflineUpgradeItemWidget_OnClick(IUpgradeItemWidget* widget, bool withRewarded) {
    if (widget == nullptr || widget->UpgradeItem() == nullptr) return;
    BoardPanelServices& services = BoardPanelServices::Current();
    // A refused upgrade changes nothing on the widget.
    if (!services.TryUpgradeItem(*widget->UpgradeItem(), withRewarded)) return;
    // Refreshed before the call below, which compares the money with the widget's ItemPrice.
    widget->RefreshData();
    const PlayerWallet* money = services.MoneyWallet();
    // A missing wallet counts as no money, which leaves at most the rewarded way open.
    MainPlayerCurrencyUpdated(money != nullptr ? money->CurrencyAmount() : 0);
}

// Each handler subscribed in Initialize captures this, so each is removed here; widgets that are
// already gone are skipped.
void BoardPanel::OnDestroy() {
    if (AddNumberButton* add = addNumberButton.Get()) add->OnClickAddButton.Unsubscribe(this);
    if (AddNumberRewardedButton* random = addNumberRewardedButton.Get()) {
        random->ChangeNumber.Unsubscribe(this);
        random->AddNumber.Unsubscribe(this);
    }
    if (Platform::Button* wheel = wheelSystemButton.Get()) wheel->OnClick.Unsubscribe(this);
    if (IUpgradeItemWidget* widget = OfflineWidget()) widget->OnUpgradeClicked().Unsubscribe(this);
}

// Builds the panel with its board, buttons and an empty upgrades area. The caller still has to
// call Initialize, OnShown and SetActiveState.
BoardPanel* BoardPanel::Create(Platform::RectTransform& parent, const Platform::Rect& area) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "BoardPanel");
    // Anchors and pivot all sit at the lower left corner, so the area's minimum and size can be
    // used directly as position and size.
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetPivot({0.f, 0.f});
    root.SetAnchoredPosition(area.Min());
    root.SetSizeDelta(area.Size());
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* panel = root.Object().AddComponent<BoardPanel>();
    panel->canvasGroup = group;

    // The buttons take the lower part, the grid the rest.
    const float rowShare = 0.3f;
    const float gap = UiTheme::Spacing;

    // The cells are as large as the grid's height allows, at most as wide as a grid over the
    // whole width; the grid is as wide as they need and the upgrades area takes the rest.
    BoardSlotManager::Look look;
    const float fullGridWidth = std::max(area.width - 2.f * UiTheme::Padding, 0.f);
    // The board's share less half the gap and the padding on both sides: a height of 1000, gap 10
    // and padding 20 give 700 - 5 - 40 = 655.
    const float gridHeight = std::max(area.height * (1.f - rowShare) - gap * 0.5f - 2.f * UiTheme::Padding, 0.f);
    // There is one gap fewer than there are columns, so 4 columns with a spacing of 10 take 30.
    const float columnGaps = look.Spacing.x * static_cast<float>(look.Columns - 1);
    const float cellByWidth = (fullGridWidth - columnGaps) / static_cast<float>(look.Columns);
    const float cellByHeight = (gridHeight - look.Spacing.y * static_cast<float>(look.Rows - 1)) / static_cast<float>(look.Rows);
    // The smaller of the two keeps the cells square and inside the area both ways; the floor of 1
    // keeps them positive in an area that is too small.
    const float cell = std::max(std::min(cellByWidth, cellByHeight), 1.f);
    look.CellSize = {cell, cell};
    // Cells of 100 in 4 columns with 30 of gaps and a padding of 20 need 400 + 30 + 40 = 470,
    // capped at the panel's width.
    const float gridAreaWidth =
        std::min(cell * static_cast<float>(look.Columns) + columnGaps + 2.f * UiTheme::Padding, area.width);
    // What the grid leaves over: 1000 - 470 - 10 = 520, or 0 when the grid takes the full width.
    const float upgradesWidth = std::max(area.width - gridAreaWidth - gap, 0.f);

    Platform::RectTransform& gridArea = UiTheme::MakeRect(root, "Board");
    // Both horizontal anchors are on the left edge, so the right offset below is a plain width,
    // while the vertical anchors stretch over the part above the buttons.
    gridArea.SetAnchors({0.f, rowShare}, {0.f, 1.f});
    gridArea.SetPivot({0.f, 0.5f});
    // The button row gives up the other half of the gap, which makes a full gap between the two.
    gridArea.SetOffsetMin({0.f, gap * 0.5f});
    gridArea.SetOffsetMax({gridAreaWidth, 0.f});
    panel->numberBoardsCanvasGroup = gridArea.Object().AddComponent<Platform::CanvasGroup>();
    UiTheme::MakePanel(gridArea, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge);

    Platform::RectTransform& upgradesArea = UiTheme::MakeRect(root, "UpgradesArea");
    upgradesArea.SetAnchors({1.f, rowShare}, {1.f, 1.f});
    upgradesArea.SetPivot({1.f, 0.5f});
    // Measured from the right edge, hence the negative width.
    upgradesArea.SetOffsetMin({-upgradesWidth, gap * 0.5f});
    upgradesArea.SetOffsetMax({0.f, 0.f});
    // Create adds nothing to this area; it only keeps the reference.
    panel->upgradesArea = &upgradesArea;
    Platform::RectTransform& gridInner = UiTheme::MakeRect(gridArea, "Cells");
    UiTheme::Stretch(gridInner, UiTheme::Padding);
    // The look is passed only now because its CellSize had to be worked out first.
    panel->boardSlotManager = BoardSlotManager::Create(gridInner, look);

    const BoardButtonRow buttons = BoardButtonRow::Create(root, rowShare, gap);
    panel->addNumberButton = AddNumberButton::Create(buttons.addNumberArea);
    panel->addNumberRewardedButton = AddNumberRewardedButton::Create(buttons.randomNumberArea);

    // The wheel button above the board's upper left corner (shown while the wheel system is
    // on): it takes the camera to the wheel stage.
    GenericButton* wheel = UiTheme::MakeButton(root, "WheelSystemButton", "WHEELS", UiTheme::Accent);
    Platform::RectTransform& wheelRect = Platform::RectTransform::Of(wheel->Object());
    wheelRect.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    wheelRect.SetSizeDelta(WheelButtonSize);
    // The positive y, measured from the panel's top edge, lifts the button above the board.
    wheelRect.SetAnchoredPosition({WheelButtonSize.x * 0.5f, UiTheme::Padding + UiTheme::Spacing + WheelButtonSize.y * 0.5f});
    // Hidden until OnShown has asked whether the wheel system is on.
    wheel->Object().SetActive(false);
    panel->wheelSystemButton = wheel;
    return panel;
}
