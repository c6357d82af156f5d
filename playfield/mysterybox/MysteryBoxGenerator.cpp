/*
 * Runs a mystery box through its whole life: countdown, spawn on a free cell, click, rewarded
 * request, then opening or expiry. OnFrame drives the countdown and picks a cell, and picking it
 * also subscribes to its events, so later clicks and the end of the box arrive as callbacks. The
 * cell, the box and its display are held as references that are looked up again at each use. A
 * generation number ties a rewarded request to the box it was made for, so a late answer cannot
 * act on a different box. Initialize has to run before OnFrame does anything.
 */
#include "playfield/mysterybox/MysteryBoxGenerator.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotController.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/BoardSlotManagerBase.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/mysterybox/MysteryBoxUI.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }

// The background of a piece laid out as the piece template lays it out (over the whole piece)
// or centred at a fixed size.
void PlaceBackground(DraggableNumber& piece, float size, float scale) {
    Image* background = piece.BackgroundImage.Get();
    if (background == nullptr) return;
    RectTransform& rect = RectTransform::Of(background->Object());
    if (size > 0.f) UiTheme::AnchorCenter(rect, {size, size});
    else UiTheme::Stretch(rect);
    rect.SetLocalScale({scale, scale, 1.f});
}
} // namespace

// Copies the scene settings and the callbacks only. Timer, references, pending flag, generation
// and IsInitialized start at their defaults, so a copy stays idle until its own Initialize. A new
// setting has to be added to this list or copies lose it.
MysteryBoxGenerator::MysteryBoxGenerator(const MysteryBoxGenerator& other)
    : Component(other), MysteryBoxTexture(other.MysteryBoxTexture), DefaultTexture(other.DefaultTexture),
      mysteryBoxUITemplate(other.mysteryBoxUITemplate), boardSlotManager(other.boardSlotManager),
      highestItemLevelForOperation(other.highestItemLevelForOperation), canCountDown(other.canCountDown),
      showRewarded(other.showRewarded), buttonTapped(other.buttonTapped) {}

// The cast is unchecked; it holds because _box is only ever filled with a DraggableNumber. The
// same goes for the two accessors below and their types.
DraggableNumber* MysteryBoxGenerator::Box() const { return static_cast<DraggableNumber*>(_box.Get()); }
MysteryBoxUI* MysteryBoxGenerator::Display() const { return static_cast<MysteryBoxUI*>(_display.Get()); }
BoardSlotControllerBase* MysteryBoxGenerator::Cell() const {
    return static_cast<BoardSlotControllerBase*>(_cell.Get());
}

// Starts a full cycle with no box. A box still standing is only forgotten here, while Unload is
// the method that destroys it.
void MysteryBoxGenerator::Initialize() {
    StopListening();
    _box.Reset();
    _display.Reset();
    _timer = Configs().MysteryBoxSpawnCycleDuration;
    IsInitialized = true;
    IsActive = true;
}

void MysteryBoxGenerator::SetActiveState(bool active) {
    if (IsActive != active) IsActive = active;
}

void MysteryBoxGenerator::OnFrame() {
    // While inactive, both the countdown and the ring's refresh stand still.
    if (!IsInitialized || !IsActive) return;
    const GameConfigs& c = Configs();
    // The timer runs only while no box stands, so the next cycle is counted from the moment the
    // last box was opened or went, not from its spawn.
    if (Box() == nullptr && (!canCountDown || canCountDown())) {
        _timer = std::max(0.f, _timer - Time::Delta());
        if (_timer <= 0.f && boardSlotManager != nullptr && boardSlotManager->HasEmptyBoardSlotController()) {
            // The cell found here is already being listened to when the box is created on it.
            if (BoardSlotControllerBase* cell = TryGetEmptyBoardSlotController()) {
                SpawnMysteryBoxAtBoardSlotController(*cell);
                _timer = c.MysteryBoxSpawnCycleDuration;
            }
        }
    }
    DraggableNumber* box = Box();
    MysteryBoxUI* display = Display();
    if (box != nullptr && display != nullptr) display->SetFillAmount(box->DestructionLeftPercentage());
}

// Adds the draw to the highest level and raises the result to minLevel. With minLevel 2, draw -3
// and highest 7 give 4, while draw -3 and highest -1 give -4, which becomes 2. The final clamp
// keeps the level from going below 0 even when minLevel is negative.
int MysteryBoxGenerator::ContentLevel(int draw, int highestLevel, int minLevel) {
    // In 64 bits: a configured factor near the int range must not wrap the sum.
    const int64_t level = std::max<int64_t>(static_cast<int64_t>(draw) + highestLevel, minLevel);
    return static_cast<int>(std::clamp<int64_t>(level, 0, INT32_MAX));
}

std::pair<MathOperationType, int> MysteryBoxGenerator::GetRandomMysteryBoxContent() {
    const GameConfigs& c = Configs();
    const float r = Random::Range(0.f, 100.f);
    // The chance is a percentage compared with a draw from 0 to 100: at 30, draws up to 30 give
    // multiplication and the rest addition.
    const MathOperationType operation =
        r <= c.MysteryBoxMultiplyOperationSpawnChance ? MathOperationType::Multiplication : MathOperationType::Addition;
    const int draw = Random::RangeInclusive(c.MysteryBoxMinFactor, c.MysteryBoxMaxFactor);
    const int highest = highestItemLevelForOperation ? highestItemLevelForOperation(operation) : -1;
    return {operation, ContentLevel(draw, highest, c.MysteryBoxContentMinLevel)};
}

void MysteryBoxGenerator::ListenTo(BoardSlotControllerBase& cell) {
    _cell = Ref<Component>(&cell);
    cell.OnClicked.Subscribe(this, [this] { OnBoardSlotControllerClicked(); });
    // Only a BoardSlotController has the destruction event; any other kind of cell reports clicks
    // alone.
    if (auto* boardCell = dynamic_cast<BoardSlotController*>(&cell))
        boardCell->OnTimedBumperDestructed.Subscribe(this, [this] { UnsubscribeFromAllEventsListening(); });
}

// Undoes ListenTo and may be called repeatedly: with no remembered cell it only resets an empty
// reference. The cell must be unsubscribed before _cell is reset, since afterwards there is no way
// to reach it.
void MysteryBoxGenerator::StopListening() {
    if (BoardSlotControllerBase* cell = Cell()) {
        cell->OnClicked.Unsubscribe(this);
        if (auto* boardCell = dynamic_cast<BoardSlotController*>(cell)) boardCell->OnTimedBumperDestructed.Unsubscribe(this);
    }
    _cell.Reset();
}

// More than a lookup: it drops the subscription to the previous cell and subscribes to the new
// one. When no cell is found, the generator ends up listening to none.
BoardSlotControllerBase* MysteryBoxGenerator::TryGetEmptyBoardSlotController() {
    if (boardSlotManager == nullptr) return nullptr;
    const int index = boardSlotManager->GetEmptyBoardSlotControllerSlotIndex();
    StopListening();
    BoardSlotControllerBase* cell = index >= 0 ? boardSlotManager->GetBoardSlotControllerAtIndex(index) : nullptr;
    if (cell == nullptr) return nullptr;
    ListenTo(*cell);
    return cell;
}

void MysteryBoxGenerator::SpawnMysteryBoxAtBoardSlotController(BoardSlotControllerBase& cell) {
    const auto [operation, level] = GetRandomMysteryBoxContent();
    const float stand = Configs().MysteryBoxStandDuration;
    // A closed box has all five properties off and a limited standing time; OpenBox switches the
    // properties on again and replaces the duration.
    DraggableNumber* piece = cell.CreateDraggableNumber(operation, level, [stand](DraggableNumber& p) {
        p.SetProperties(false, false, false, false, false);
        p.SetDestructDuration(stand);
    });
    if (piece == nullptr) return;
    _box = Ref<Component>(piece);
    // From here on, completions of requests made for an earlier box no longer match.
    ++_generation;
    if (mysteryBoxUITemplate != nullptr) {
        // The display is made a child of the piece, so it moves and scales with it, including
        // during the click tween.
        SceneObject* display = Scene::Instantiate(*mysteryBoxUITemplate, &piece->Object());
        if (display != nullptr) _display = Ref<Component>(display->GetComponent<MysteryBoxUI>());
    }
    piece->SetBackgroundImageSprite(MysteryBoxTexture, 0.f);
    piece->SetVisibilityOfVisualLabel(false);
    piece->StartRevealTween();
    PlaceBackground(*piece, ClosedBackgroundSize, 1.f);
}

void MysteryBoxGenerator::StartClickTween() {
    DraggableNumber* box = Box();
    if (box == nullptr) return;
    // A quick second tap would otherwise leave two sequences driving the same scale. Each plays
    // 0.1 s down to 0.85 and 0.1 s back to 1.
    _clickTween.Kill();
    Transform& t = box->GetTransform();
    SequenceHandle click = Tweens::NewSequence();
    click.Append(Tweens::Scale(t, ClickScale, ClickHalfSeconds).SetEase(Ease::OutSine));
    click.Append(Tweens::Scale(t, 1.f, ClickHalfSeconds).SetEase(Ease::InSine));
    click.SetLink(&box->Object());
    _clickTween = click;
}

void MysteryBoxGenerator::OnBoardSlotControllerClicked() {
    DraggableNumber* box = Box();
    if (box == nullptr) return;
    StartClickTween();
    // One request at a time: a second tap while the first is out asks for nothing more.
    if (_pending) return;
    box->SetDestructTimerPaused(true);
    // Set before the request goes out because the completion may run inside the call, as it does
    // below when showRewarded is missing; setting it afterwards would leave the flag stuck on.
    _pending = true;
    // The completion holds a reference and a number instead of a bare this, so it can be called
    // after the generator was destroyed.
    const unsigned generation = _generation;
    const Ref<Component> life(this);
    auto completion = [life, generation](bool rewardEarned) {
        auto* self = static_cast<MysteryBoxGenerator*>(life.Get());
        // The generator (and its map) is gone, or the box it was asked for: nothing to grant.
        if (self == nullptr || self->_generation != generation) return;
        self->OnRewardedCompleted(rewardEarned);
    };
    if (showRewarded) showRewarded(RewardedOrigin, completion);
    else completion(false);
    if (buttonTapped) buttonTapped(RewardedOrigin);
}

void MysteryBoxGenerator::OnRewardedCompleted(bool rewardEarned) {
    _pending = false;
    // The tween may be stopped halfway through its shrink, which is why the scale is put back to 1
    // below.
    _clickTween.Kill();
    DraggableNumber* box = Box();
    if (box == nullptr) return;
    box->SetDestructTimerPaused(false);
    box->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
    // Without a reward the box stays closed and still clickable, its time running on, so the
    // player can ask again.
    if (!rewardEarned) {
        box->Object().SetActive(true);
        return;
    }
    OpenBox();
}

// Turns the standing box into a normal piece and lets go of it. The cell is fetched first because
// StopListening clears _cell, and the save comes after the piece has its new properties and
// duration.
void MysteryBoxGenerator::OpenBox() {
    DraggableNumber* box = Box();
    BoardSlotControllerBase* cell = Cell();
    if (box == nullptr) return;
    box->OperationValuesChanged();
    box->SetVisibilityOfVisualLabel(true);
    // An opened piece looks like every other piece on the board.
    box->SetBackgroundImageSprite(DefaultTexture, 1.f);
    box->SetDestructDuration(-1.f);
    PlaceBackground(*box, 0.f, 1.f);
    box->SetProperties(true, true, true, true, true);
    if (cell != nullptr) cell->ForceSave();
    StopListening();
    box->Object().SetActive(true);
    box->StartRevealTween();
    // With the reference empty, OnFrame counts down to the next box again; the piece itself stays
    // on the board.
    _box.Reset();
    ++_generation;
    if (MysteryBoxUI* display = Display()) {
        // BoxOpened must come before Destroy: it moves the burst out of the display, which would
        // otherwise take the burst with it.
        display->BoxOpened();
        display->Object().Destroy();
    }
    _display.Reset();
}

// Runs when the cell reports its timed piece destroyed. Clearing _pending lets the next box be
// tapped even if the old request never answers, and the new generation makes a late answer
// harmless.
void MysteryBoxGenerator::UnsubscribeFromAllEventsListening() {
    StopListening();
    _box.Reset();
    _display.Reset();
    _pending = false;
    ++_generation;
}

void MysteryBoxGenerator::Unload() {
    StopListening();
    _clickTween.Kill();
    if (DraggableNumber* box = Box()) box->Object().Destroy();
    _box.Reset();
    _display.Reset();
    _pending = false;
    ++_generation;
}

// Unlike Unload, this leaves the standing box alone and only cuts the subscriptions and the tween
// that belong to this component.
void MysteryBoxGenerator::OnDestroy() {
    StopListening();
    _clickTween.Kill();
}
