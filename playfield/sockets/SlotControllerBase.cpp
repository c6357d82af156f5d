/*
 * Takes a socket from a locked place to the holder of one bumper. ChangeSlotState drives the
 * visuals and events of that progress, and a tap travels from OnTapUp through HandlePurchaseTap to
 * the subclass's PurchaseRequested. Once acquired, CalculateDragResult judges a dragged piece both
 * for hover feedback and for the drop itself. Spawns, merges and swaps go through
 * SpawnBumperController and DestroyActiveBumperController, which raise the save and removal
 * events. Initialize has to run first, since purchase taps and the per-frame display do nothing
 * before it.
 */
#include "playfield/sockets/SlotControllerBase.h"

#include <limits>

#include "core/config/GameConfigs.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/sockets/IMergeBoardCell.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using Platform::HapticPreset;
using Platform::Vector3;

namespace {

// Haptics and sound are optional: without a SlotServices instance the socket works on in silence.
void Feedback(HapticPreset preset, std::string_view sound) {
    if (SlotServices* services = SlotServices::Instance) {
        services->DoHaptic(preset);
        services->PlaySound(sound);
    }
}

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// For a component reference the whole owning object is switched, its children included. A Ref to a
// SceneObject picks the plain overload above, because a non-template function wins an equal match.
template <typename T> void SetActive(const Platform::Ref<T>& component, bool active) {
    if (auto* c = component.Get()) c->Object().SetActive(active);
}

} // namespace

// A copy takes the scene parts, sprites and template. Members left out of this list, such as
// _slotState, ActiveBumperController, the wallets and the tweens, start at their defaults, so the
// copy needs its own Initialize call.
SlotControllerBase::SlotControllerBase(const SlotControllerBase& other)
    : Platform::Component(other), IDraggableItem(), emptySlotSprites(other.emptySlotSprites),
      fullSlotSprites(other.fullSlotSprites), emptyVisualMeshRenderer(other.emptyVisualMeshRenderer),
      bumperTemplate(other.bumperTemplate), dragDropSpriteRenderer(other.dragDropSpriteRenderer),
      swapSpriteRenderer(other.swapSpriteRenderer), destroyParticleSystem(other.destroyParticleSystem),
      acquiredParticleSystem(other.acquiredParticleSystem), buyGeneralContainer(other.buyGeneralContainer),
      currencyBuyContainer(other.currencyBuyContainer), currencyPriceText(other.currencyPriceText),
      rewardedBuyContainer(other.rewardedBuyContainer) {}

// The copied references still name the source's parts until they are remapped. The template is
// left out on purpose of sharing: source and copy spawn from the same one.
void SlotControllerBase::OnCloned(const Platform::CloneContext& context) {
    context.Remap(emptyVisualMeshRenderer);
    context.Remap(dragDropSpriteRenderer);
    context.Remap(swapSpriteRenderer);
    context.Remap(destroyParticleSystem);
    context.Remap(acquiredParticleSystem);
    context.Remap(buyGeneralContainer);
    context.Remap(currencyBuyContainer);
    context.Remap(currencyPriceText);
    context.Remap(rewardedBuyContainer);
}

void SlotControllerBase::Initialize(int slotIndex, SlotState state, PlayerWallet* wallet, bool isFree,
                                    bool isRewarded, bool isGold, const BumperMaterialSet& materialSet) {
    _materialSet = materialSet;
    IsFree = isFree;
    IsBuyableWithRewarded = isRewarded;
    IsBuyableWithGold = isGold;
    Wallet = wallet;
    _rotationData = BumperRotationData{};
    // Both resting scales are read before ChangeSlotState, because a reveal sets the socket's
    // scale to zero and grows it back to _slotScale. Reading afterwards could record zero as the
    // normal size.
    if (auto* mesh = emptyVisualMeshRenderer.Get()) _emptyMeshScale = mesh->GetTransform().LocalScale();
    _slotScale = GetTransform().LocalScale();
    // Silent, so setting up a socket raises no event and an acquired one appears without its
    // animation.
    ChangeSlotState(state, true);
    SetActive(dragDropSpriteRenderer, false);
    SetActive(swapSpriteRenderer, false);
    // SetPrice formats a gold price with this wallet, so for gold sockets it belongs after
    // Initialize.
    IAPWallet = SlotServices::Instance != nullptr ? SlotServices::Instance->GoldWallet() : nullptr;
    SlotIndex = slotIndex;
    IsInitialized = true;
}

void SlotControllerBase::ChangeSlotState(SlotState newState, bool silent) {
    // Acquired is final: later requests for another state are dropped. Repeating the current state
    // does nothing either, so listeners hear no duplicate events.
    if (_slotState == newState || _slotState == SlotState::Acquired) return;
    const SlotState previous = _slotState;
    _slotState = newState;
    switch (newState) {
    case SlotState::Hidden:
        SetActive(emptyVisualMeshRenderer, false);
        HidePurchaseDisplay();
        break;
    case SlotState::Acquired:
        if (silent) {
            SetActive(emptyVisualMeshRenderer, true);
            HidePurchaseDisplay();
        } else {
            PlayAcquiredSequence();
        }
        break;
    case SlotState::Buyable:
        // The grow-in plays only when the socket comes out of hiding; any other way into Buyable
        // leaves the scale alone.
        if (previous == SlotState::Hidden) {
            // An earlier reveal is stopped before the scale is zeroed, or two tweens would write
            // the same scale.
            _revealTween.Kill();
            Platform::Transform& t = GetTransform();
            t.SetLocalScale(Vector3::Zero());
            _revealTween = Platform::Tweens::Scale(t, _slotScale, 0.15f).SetLink(&Object());
        }
        SetActive(emptyVisualMeshRenderer, false);
        ShowPurchaseDisplay();
        break;
    default: break;
    }
    // Raised last, so listeners find the new state stored and its visuals switched, though the
    // acquired animation may still be running.
    if (!silent) OnSlotStateChanged.Raise(this, newState);
}

void SlotControllerBase::ShowPurchaseDisplay() {
    if (auto* general = buyGeneralContainer.Get()) {
        general->SetActive(true);
        // PlayAcquiredSequence shrinks this container to zero and a click tween can stop halfway,
        // so its scale is restored whenever it is shown.
        general->GetTransform().SetLocalScale(Vector3::One());
    }
    // Money and gold share the currency container; the rewarded one replaces it, so the two are
    // not shown together.
    SetActive(currencyBuyContainer, !IsBuyableWithRewarded);
    SetActive(rewardedBuyContainer, IsBuyableWithRewarded);
}

void SlotControllerBase::HidePurchaseDisplay() {
    SetActive(buyGeneralContainer, false);
    SetActive(currencyBuyContainer, false);
    SetActive(rewardedBuyContainer, false);
}

// Runs in order: the purchase display shrinks for 0.3 s, particles and feedback fire, the empty
// mesh grows for 0.3 s, and the display is switched off. That is 0.6 s in all; a missing container
// or mesh drops its step and shortens the sequence.
void SlotControllerBase::PlayAcquiredSequence() {
    _clickSequence.Kill();
    _acquiredSequence.Kill();
    auto* mesh = emptyVisualMeshRenderer.Get();
    if (mesh != nullptr) {
        mesh->Object().SetActive(true);
        // Active but at zero size, the mesh stays unseen until the last step grows it to
        // _emptyMeshScale.
        mesh->GetTransform().SetLocalScale(Vector3::Zero());
    }
    // The callbacks run later and look the socket up through this Ref, so they do nothing once it
    // is gone.
    Platform::Ref<SlotControllerBase> self(this);
    _acquiredSequence = Platform::Tweens::NewSequence();
    _acquiredSequence.SetLink(&Object());
    if (auto* general = buyGeneralContainer.Get())
        _acquiredSequence.Append(
            Platform::Tweens::Scale(general->GetTransform(), 0.f, 0.3f).SetEase(Platform::Ease::InBack));
    _acquiredSequence.AppendCallback([self] {
        SlotControllerBase* slot = self.Get();
        if (slot == nullptr) return;
        if (auto* particles = slot->acquiredParticleSystem.Get()) particles->Play();
        Feedback(HapticPreset::MediumImpact, "merge");
    });
    if (mesh != nullptr)
        _acquiredSequence.Append(
            Platform::Tweens::Scale(mesh->GetTransform(), _emptyMeshScale, 0.3f).SetEase(Platform::Ease::OutBack));
    _acquiredSequence.OnComplete([self] {
        if (SlotControllerBase* slot = self.Get()) slot->HidePurchaseDisplay();
    });
}

void SlotControllerBase::PlayClickTween() {
    auto* general = buyGeneralContainer.Get();
    if (general == nullptr) return;
    // Rapid taps restart the pulse instead of stacking several on one scale.
    _clickSequence.Kill();
    _clickSequence = Platform::Tweens::NewSequence();
    _clickSequence.SetLink(&Object());
    _clickSequence.Append(Platform::Tweens::Scale(general->GetTransform(), 0.85f, 0.1f).SetEase(Platform::Ease::OutSine));
    _clickSequence.Append(Platform::Tweens::Scale(general->GetTransform(), 1.f, 0.1f).SetEase(Platform::Ease::InSine));
}

void SlotControllerBase::SetMyBumperRotationData(const BumperRotationData& data) {
    // Stored as well as applied, so that bumpers spawned later in this socket turn the same way.
    _rotationData = data;
    if (auto* bumper = ActiveBumperController.Get())
        bumper->InitOrUpdateRotateTweener(_rotationData.BumperRotation, _rotationData.BumperRotationSpeed);
}

// Builds and wires a bumper but does not make it the active one; SpawnBumperController does that.
// Returns null when there is no template or the template lacks a BumperController, and in the
// second case the instantiated object is destroyed again.
BumperController* SlotControllerBase::CreateBumperController(MathOperationType operation, int level) {
    if (bumperTemplate == nullptr) {
        Platform::Log::Error("SlotControllerBase: socket " + std::to_string(SlotIndex) + " has no bumper template");
        return nullptr;
    }
    Platform::SceneObject* object = Platform::Scene::Instantiate(*bumperTemplate, &Object());
    BumperController* bumper = object != nullptr ? object->GetComponent<BumperController>() : nullptr;
    if (bumper == nullptr) {
        Platform::Log::Error("SlotControllerBase: the bumper template has no BumperController");
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    object->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Platform::Quaternion::Identity());
    bumper->Initialize(operation, level, this, _materialSet);
    bumper->InitOrUpdateRotateTweener(_rotationData.BumperRotation, _rotationData.BumperRotationSpeed);
    Platform::Ref<SlotControllerBase> self(this);
    bumper->OnDestroyTimedBumper.Subscribe(this, [self](BumperBase* timed) {
        SlotControllerBase* slot = self.Get();
        // The comparison matters when a timed bumper expires after being replaced: it must not
        // take its successor away.
        if (slot != nullptr && slot->ActiveBumperController.Get() == timed) slot->DestroyActiveBumperController(false);
    });
    return bumper;
}

BumperController* SlotControllerBase::SpawnBumperController(MathOperationType operation, int level,
                                                            const std::function<void(BumperController&)>& action) {
    // One bumper per socket: whatever stood here leaves first (and leaves the saved list).
    if (ActiveBumperController) DestroyActiveBumperController(false);
    BumperController* bumper = CreateBumperController(operation, level);
    // The previous bumper has already left by now, so a failed creation leaves the socket empty.
    if (bumper == nullptr) return nullptr;
    // Set before the action and the save event, so code called from either one finds the new
    // bumper in the socket.
    ActiveBumperController = Platform::Ref<BumperController>(bumper);
    // Runs before the save event, so properties copied by the action are in place when listeners
    // read the bumper.
    if (action) action(*bumper);
    OnSaveBumperData.Raise(bumper);
    return bumper;
}

BumperController* SlotControllerBase::SpawnBumperController(MathOperationType operation, int level,
                                                            const BumperBase& reference) {
    // Copy what is needed first: the reference may be this socket's own bumper.
    BumperController carrier;
    carrier.ClonePropertiesFrom(reference);
    // Capturing the local carrier by reference works because the other overload calls the action
    // before it returns and does not keep it.
    return SpawnBumperController(operation, level, [&carrier](BumperController& b) { b.ClonePropertiesFrom(carrier); });
}

// The merged piece is a fresh bumper of the next level; nothing is cloned from the old one. Level
// 3 becomes 4, while the largest int stays as it is, since adding 1 would overflow.
void SlotControllerBase::MergeBumperController(MathOperationType operation, int level) {
    DestroyActiveBumperController(false);
    const int next = level < std::numeric_limits<int>::max() ? level + 1 : level;
    SpawnBumperController(operation, next);
    Feedback(HapticPreset::MediumImpact, "merge");
}

void SlotControllerBase::DestroyActiveBumperController(bool playDestroyParticle) {
    BumperController* bumper = ActiveBumperController.Get();
    // Cleared before the event, so listeners see an empty socket and a nested call finds no bumper
    // to remove twice.
    ActiveBumperController.Reset();
    if (bumper != nullptr) {
        // Raised while the object still exists, because listeners receive the bumper itself and
        // may read it.
        OnDestroyBumperData.Raise(bumper);
        bumper->Object().Destroy();
    }
    if (playDestroyParticle) {
        if (auto* particles = destroyParticleSystem.Get()) {
            // An effect still running from an earlier removal is stopped and its particles
            // cleared, so that it starts afresh.
            if (particles->IsAlive() || particles->IsPlaying()) {
                particles->Stop();
                particles->Clear();
            }
            particles->Play();
        }
    }
}

// Rewarded sockets have no price and ignore the call. For the others the amount is stored even
// when the label or wallet is missing; only the text is then left unchanged.
void SlotControllerBase::SetPrice(int price) {
    if (IsBuyableWithRewarded) return;
    BuyPrice = price;
    PlayerWallet* wallet = IsBuyableWithGold ? IAPWallet : Wallet;
    if (auto* label = currencyPriceText.Get(); label != nullptr && wallet != nullptr)
        label->SetText(wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After));
}

// Gold counts as available whatever the balance, so the tap still reaches PurchaseRequested, which
// can lead to the shop. Money needs enough funds, and a rewarded socket needs an advertisement
// that is ready.
bool SlotControllerBase::IsPurchaseAvailable() const {
    if (IsBuyableWithRewarded) return SlotServices::Instance != nullptr && SlotServices::Instance->IsRewardedAdsReady();
    if (IsBuyableWithGold) return true;
    return Wallet != nullptr && Wallet->IsFundsEnough(BuyPrice);
}

// Returns true only for a purchase completed during the call; a rewarded one that is still pending
// gives false.
bool SlotControllerBase::HandlePurchaseTap() {
    if (!IsInitialized || _slotState != SlotState::Buyable) return false;
    // A tap on interface elements lying over the socket is not meant for it.
    if (SlotServices::Instance != nullptr && SlotServices::Instance->IsPointerOverUIObject()) return false;
    if (!IsPurchaseAvailable()) return false; // a dimmed display takes no taps
    const bool bought = PurchaseRequested();
    if (bought) PlayClickTween();
    return bought;
}

void SlotControllerBase::OnTapUp(const Platform::PointerTap& tap) {
    if (_slotState != SlotState::Buyable || tap.Target == nullptr) return;
    // Released over the same collider: a ray through the pointer's current position meets it.
    if (const Platform::Camera* camera = Platform::Camera::Main()) {
        Platform::RaycastHit hit;
        const Platform::Ray ray = camera->ScreenPointToRay(tap.ScreenPosition);
        // Another collider nearer to the camera takes the hit and so cancels the tap. Without a
        // main camera this check is skipped and the tap counts.
        if (!Platform::Physics::Raycast(ray, hit, camera->FarClip) || hit.Collider != tap.Target) return;
    }
    HandlePurchaseTap();
}

// Changes nothing, so it can be asked repeatedly while a piece hovers. The order decides: an empty
// socket accepts first, then a merge is tried, which needs both pieces mergeable and matching, and
// only then a swap.
DragResult SlotControllerBase::CalculateDragResult(IDraggableItem* draggedItem) {
    if (_slotState != SlotState::Acquired || draggedItem == nullptr) return DragResult::None;
    BumperController* here = ActiveBumperController.Get();
    if (here == nullptr) return DragResult::EmptyPosition;
    BumperBase* dragged = draggedItem->GetBumperItem();
    if (dragged != nullptr && here->CanBeMerged && dragged->CanBeMerged && here->CanMergePossibleWith(*dragged))
        return DragResult::Merge;
    // A held piece that may go to the board can be swapped with any source. One that may not is
    // refused to a merge-board cell, which would receive it in exchange, but can still be swapped
    // with another kind of place.
    if (here->CanBeDraggedToBoard) return DragResult::Swap;
    if (dynamic_cast<IMergeBoardCell*>(draggedItem) != nullptr) return DragResult::None;
    return DragResult::Swap;
}

// Looks at ownership and presence alone; the piece's CanBeDragged flag is a separate query.
bool SlotControllerBase::IsDraggable() { return _slotState == SlotState::Acquired && ActiveBumperController; }

std::string SlotControllerBase::GetInfoText() {
    BumperController* bumper = ActiveBumperController.Get();
    return bumper != nullptr ? bumper->OperationString : std::string();
}

BumperBase* SlotControllerBase::GetBumperItem() { return ActiveBumperController.Get(); }
bool SlotControllerBase::IsEmpty() { return !ActiveBumperController; }

MathOperationType SlotControllerBase::GetMathOperationType() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr ? b->Operation : MathOperationType::None;
}

int SlotControllerBase::GetLevel() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr ? b->Level : 0;
}

bool SlotControllerBase::GetIsNegative() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr && b->IsNegative();
}

bool SlotControllerBase::CanBeRecycable() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr && b->CanBeRecycable;
}

bool SlotControllerBase::CanBeDraggedToBoard() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr && b->CanBeDraggedToBoard;
}

bool SlotControllerBase::CanBeMerged() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr && b->CanBeMerged;
}

bool SlotControllerBase::CanBeDragged() {
    BumperController* b = ActiveBumperController.Get();
    return b != nullptr && b->CanBeDragged;
}

void SlotControllerBase::OnMovedToTrash() {
    Feedback(HapticPreset::RigidImpact, "trash");
    DestroyActiveBumperController(false);
}

void SlotControllerBase::OnClick() {}

void SlotControllerBase::OnDragStart() {
    // Hidden rather than destroyed: the drop target still reads the piece through GetBumperItem,
    // and OnDragEnd shows it again if the drop is refused.
    if (auto* bumper = ActiveBumperController.Get()) bumper->Object().SetActive(false);
    Feedback(HapticPreset::LightImpact, "pin");
}

void SlotControllerBase::OnDragPossibleDrop(IDraggableItem* draggedItem) {
    // Holds for a single frame, as OnLateFrame draws and then clears it; the hover has to be
    // reported every frame to keep the feedback visible.
    _feedbackResult = CalculateDragResult(draggedItem);
}

void SlotControllerBase::OnDragEnd(IDraggableItem* droppedItem) {
    if (droppedItem != nullptr) {
        // The accepting place has a piece of its own by now, so the original is removed here.
        DestroyActiveBumperController(false);
    } else if (auto* bumper = ActiveBumperController.Get()) {
        bumper->Object().SetActive(true);
    }
}

void SlotControllerBase::OnSwap(BumperBase* refBumper) {
    if (refBumper == nullptr) return;
    const MathOperationType operation = refBumper->Operation;
    const int level = refBumper->Level;
    const auto* refController = dynamic_cast<const BumperController*>(refBumper);
    const bool special = refController != nullptr && refController->CanWorldCanvasVisible;
    BumperController carrier;
    // Everything needed from refBumper is taken before this socket's bumper is destroyed, so the
    // spawn no longer depends on it. The special look is applied separately, after the properties
    // are cloned.
    carrier.ClonePropertiesFrom(*refBumper);
    DestroyActiveBumperController(false);
    SpawnBumperController(operation, level, [&](BumperController& b) {
        b.ClonePropertiesFrom(carrier);
        if (special) b.SetAsSpecialBumper();
    });
}

// Fills an empty socket with a copy or raises the held piece by one level, and leaves the source
// alone: its own OnDragEnd removes the original. A Swap result is only reported here, and the
// exchange itself is done through OnSwap.
void SlotControllerBase::OnDroppedOver(IDraggableItem* draggedItem, DragResult& result) {
    result = CalculateDragResult(draggedItem);
    if (result == DragResult::EmptyPosition) {
        BumperBase* dragged = draggedItem->GetBumperItem();
        if (dragged == nullptr) {
            // The source had nothing to give, so the outcome is corrected to a refusal and the
            // caller does not treat the drop as accepted.
            result = DragResult::None;
            return;
        }
        const auto* draggedController = dynamic_cast<const BumperController*>(dragged);
        const bool special = draggedController != nullptr && draggedController->CanWorldCanvasVisible;
        BumperController carrier;
        carrier.ClonePropertiesFrom(*dragged);
        SpawnBumperController(dragged->Operation, dragged->Level, [&](BumperController& b) {
            b.ClonePropertiesFrom(carrier);
            if (special) b.SetAsSpecialBumper();
        });
        Feedback(HapticPreset::LightImpact, "pin");
    } else if (result == DragResult::Merge) {
        BumperController* here = ActiveBumperController.Get();
        // Operation and level are passed by value, so they survive the destruction of this bumper
        // inside the merge.
        MergeBumperController(here->Operation, here->Level);
    }
}

void SlotControllerBase::OnFrame() {
    if (!IsInitialized || _slotState == SlotState::Acquired) return;
    const bool available = IsPurchaseAvailable();
    // Colours are rewritten only when availability flips, not on every frame.
    if (_purchaseDisplayState == (available ? 1 : 0)) return;
    _purchaseDisplayState = available ? 1 : 0;
    // The shown container is dimmed and ignores taps while the purchase is out of reach.
    const Platform::Ref<Platform::SceneObject>& shown = IsBuyableWithRewarded ? rewardedBuyContainer : currencyBuyContainer;
    if (auto* container = shown.Get()) {
        for (auto* sprite : container->GetComponents<Platform::SpriteRenderer>())
            sprite->SetColor(sprite->GetColor().WithAlpha(available ? 1.f : 0.5f));
    }
}

// Shows at most one kind of feedback, chosen from the result left by OnDragPossibleDrop. A socket
// that nobody hovers over falls to the last branch, which hides both sprites and rewinds the
// animation.
void SlotControllerBase::OnLateFrame() {
    if (!IsInitialized) return;
    auto* drop = dragDropSpriteRenderer.Get();
    auto* swap = swapSpriteRenderer.Get();
    const GameConfigs* configs = GameConfigs::Instance;
    const bool swapEnabled = configs != nullptr && configs->EnableDragDropSwap;
    const std::vector<std::shared_ptr<Platform::Texture>>* frames = nullptr;
    bool showSwap = false;
    if (_feedbackResult == DragResult::EmptyPosition && _canAttach) {
        frames = &emptySlotSprites;
    } else if (_feedbackResult == DragResult::Merge) {
        frames = &fullSlotSprites;
    } else if (_feedbackResult == DragResult::Swap && swapEnabled && CanBeDragged()) {
        showSwap = true;
    }
    if (frames != nullptr) {
        if (drop != nullptr) {
            drop->Object().SetActive(true);
            _frameTimer += Platform::Time::Delta();
            // Steps over several sprites after a slow frame and keeps the remainder: a delta of
            // 2.5 sprite durations advances two and carries half over.
            while (_frameTimer >= FeedbackFrameSeconds) {
                _frameTimer -= FeedbackFrameSeconds;
                ++_frameIndex;
            }
            // The index rests at -1 between hovers, so a new hover begins with the first sprite.
            if (_frameIndex < 0) _frameIndex = 0;
            if (!frames->empty()) {
                // Wraps the loop, and also keeps the index valid when the hover switches to a list
                // of another length: index 3 in a list of three becomes 0.
                _frameIndex %= static_cast<int>(frames->size());
                drop->SetTexture((*frames)[static_cast<size_t>(_frameIndex)]);
            }
        }
        if (swap != nullptr) swap->Object().SetActive(false);
    } else if (showSwap) {
        if (swap != nullptr) {
            swap->Object().SetActive(true);
            // Scaled by the frame time, so the turning speed does not depend on the frame rate.
            swap->GetTransform().Rotate(Vector3(0.f, 0.f, SwapSpriteDegreesPerSecond * Platform::Time::Delta()));
        }
        if (drop != nullptr) drop->Object().SetActive(false);
    } else {
        if (drop != nullptr) drop->Object().SetActive(false);
        if (swap != nullptr) swap->Object().SetActive(false);
        _frameTimer = 0.f;
        _frameIndex = -1;
    }
    _feedbackResult = DragResult::None;
}

// Stops the three animations that write to this socket and its parts before those go away.
void SlotControllerBase::OnDestroy() {
    _clickSequence.Kill();
    _acquiredSequence.Kill();
    _revealTween.Kill();
}
