#pragma once
// BoardPanel: the merge board's part of the gameplay screen. It owns the board's cell manager
// and both add-number buttons, chooses the pieces they add (the bought piece: addition or
// multiplication by the spawn chance and a level from the add-number perk; the random offer:
// close to the player's highest level of its operation, priced in gold), keeps the random
// offer, switches to the wheel stage and drives the offline-income upgrade widget. The
// gameplay screen initialises it once, shows it for every normal map and turns it off in
// bonus levels; the gameplay controller unloads it with the map.
//
// Before the random button's first successful draw (no piece of the drawn operation exists
// yet) there is no offer: the button stays non-interactable and nothing can be bought, so no
// piece without an operation ever reaches the board.
//
// The upgrades list, the wheel switch and the offline-income widget belong to screens built
// elsewhere; the panel needs of them only an object to show or hide, a button, and the
// IUpgradeItemWidget interface on a component.
#include <string>

#include "core/savedata/MathOperationType.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class SceneObject;
} // namespace Platform

class AddNumberButton;
class AddNumberRewardedButton;
class AddNumberRewardedButtonBase;
class BoardSlotManager;
class GameplayController;
class IUpgradeItemWidget;

class BoardPanel : public Platform::Component {
public:
    static constexpr const char* WheelTapOrigin = "SwitchToWheelFromNumboStage";
    // The wheel button's size (it stands above the board's upper left corner).
    static constexpr Platform::Vector2 WheelButtonSize{200.f, 90.f};

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;              // the whole board part
    Platform::Ref<AddNumberButton> addNumberButton;
    Platform::Ref<AddNumberRewardedButton> addNumberRewardedButton;
    Platform::Ref<Platform::CanvasGroup> numberBoardsCanvasGroup;  // the grid
    Platform::Ref<Platform::SceneObject> upgradesPanel;            // the upgrades list (shown / hidden)
    // Where the upgrades list (or, in the wheel stage, its switch and the offline-income card)
    // stands: the column right of the grid.
    Platform::Ref<Platform::RectTransform> upgradesArea;
    Platform::Ref<Platform::Button> wheelSystemButton;
    // A component that implements IUpgradeItemWidget (the offline-income widget).
    Platform::Ref<Platform::Component> offlineUpgradeItemWidget;
    Platform::Ref<BoardSlotManager> boardSlotManager;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    // The tutorial switches the add buttons off and on.
    bool IsAddButtonsEnabled = true;
    // The random button's offer; None and 0 until the first successful draw.
    MathOperationType OfferedOperation = MathOperationType::None;
    int OfferedLevel = 0;

    // Once per scene: the board manager initialised with the controller; the buttons', wheel
    // switch's and widget's taps bound; the widget given the offline-income upgrade.
    void Initialize(GameplayController& gameplayController);
    // Each time the screen shows for a normal map: board loaded (onto an empty board only, so
    // showing twice on one map places the saved pieces once), buttons initialised, random
    // button shown per EnableRandomAddNumberButton with its first offer, upgrades list or wheel
    // switch per the wheel stage, offline-income widget per its switches.
    void OnShown();
    void SetActiveState(bool isActive);
    // Board unloaded, sale count back to 0, random countdown restarted.
    void UnloadLevel();
    // A non-gift piece in the first empty cell; nothing when the board is full.
    void AddNewNumber(MathOperationType operation, int level);
    void SetAddButtonsEnabled(bool enabled) { IsAddButtonsEnabled = enabled; }
    // On every money change: the offline-income widget's interactable and advertisement face.
    void MainPlayerCurrencyUpdated(int money);

    // --- The buttons' handlers.
    // OnClickAddButton: a bought piece (operation by chance, level from the perk).
    void ApplyAddNumberOperation();
    // Draws a new random offer; false (offer, label and price unchanged) when no piece of the
    // drawn operation exists anywhere.
    bool ChangeAddNumberRewardedButtonNumber();
    // The random button's gold price for the highest level of the offer's operation.
    void UpdatePrice(AddNumberRewardedButtonBase& button, int highestLevel, bool multiplication);
    // AddNumber: the offered piece (lowered by the merge-lock safety when needed), then a new
    // offer. Nothing without an offer.
    void AddNumberRewardedButton_AddNumber();
    // The add-number perk's texts: "<addition label> or <multiplication label>" of level
    // s + 1 for the factor's whole steps s, and the remaining chance.
    static void GetUpgradableLevelChanceInfo(float chanceFactor, std::string& text, float& chance);

    // The operation for a draw d (0..99) and a chance: Multiplication when d <= the chance
    // rounded half to even, else Addition.
    static MathOperationType OperationForDraw(int draw, float chance);
    // The random gold price: the operation's gold price list at the highest level, continued
    // past its end.
    static int RandomOfferGoldPrice(int highestLevel, bool multiplication);

    // Room for a new piece: an empty cell and the add buttons enabled.
    bool HasRoom() const;

    // The default look in area (the parent's space, from its lower-left corner): the board
    // grid on top left, as wide as its cells need, the upgrades area right of it, and below
    // them the add-number button on the left and the random button on the right. Not
    // initialised.
    static BoardPanel* Create(Platform::RectTransform& parent, const Platform::Rect& area);

    void OnFrame() override;
    void OnDestroy() override;

private:
    IUpgradeItemWidget* OfflineWidget() const;
    void WheelSystemButton_OnClick();
    void OfflineUpgradeItemWidget_OnClick(IUpgradeItemWidget* widget, bool withRewarded);

    Platform::Ref<GameplayController> _gameplayController;
};
