/*
 * Runs the rules of a bonus map. A finished drawing starts the player's journey, and each contact
 * on the way is settled by the kind of object touched: a number is compared, an operation is
 * applied, the final object ends the map. baseNumboControllers holds the objects that can still be
 * touched, while _baseNumboControllersCopy keeps the full set for restoring after a return to the
 * start. Once _isFinished is set, drawings, contacts and movement ends no longer have an effect.
 * Initialize has to succeed first, as contacts are ignored until then.
 */
#include "stages/bonus/BonusLevelNumboManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/InGameNumboController.h"
#include "stages/bonus/LastNumboController.h"
#include "stages/bonus/MainPlayerController.h"
#include "stages/bonus/OperationNumboController.h"

using Kaltro::Tallix::BonusLevel::DrawController;
using Kaltro::Tallix::BonusLevel::InGameNumboController;
using Kaltro::Tallix::BonusLevel::LastNumboController;
using Kaltro::Tallix::BonusLevel::MainPlayerController;
using Platform::Ref;

namespace {

const GameConfigs* ConfigsNow() { return GameConfigs::Instance; }

} // namespace

void BonusLevelNumboManager::OnCloned(const Platform::CloneContext& context) {
    context.Remap(drawController);
    context.Remap(mainPlayerController);
    for (auto& c : baseNumboControllers) context.Remap(c);
    for (auto& c : _baseNumboControllersCopy) context.Remap(c);
    context.Remap(gameplayController);
    // The splashes listed belong to the source's map, so the copy starts with none.
    _splashes.clear();
}

void BonusLevelNumboManager::OnDestroy() { Unload(); }

int BonusLevelNumboManager::MainPlayerNumber() const {
    // After the end the number is the one stored at the final object, whatever happens to the
    // player object later.
    if (_isFinished) return _finishNumber;
    const MainPlayerController* player = mainPlayerController.Get();
    return player != nullptr ? player->MainPlayerNumber() : 0;
}

// The full set is copied before drawing is possible, so no contact can have removed an object from
// it yet. The player is set up after the drawer it receives, and the colours come last because
// they need the player's number and the objects' materials.
void BonusLevelNumboManager::Initialize(const MaterialList& additionMaterials, const MaterialList& multiplicationMaterials,
                                        const MaterialList& bumperBaseMaterials) {
    if (IsInitialized) return; // once per map: a later material refresh changes nothing here
    DrawController* drawer = drawController.Get();
    MainPlayerController* player = mainPlayerController.Get();
    // Leaving here keeps IsInitialized false, so a later call can try again once both references
    // are set.
    if (drawer == nullptr || player == nullptr) {
        Platform::Log::Error("BonusLevelNumboManager::Initialize needs the path drawer and the player's number object");
        return;
    }
    // 1.
    _baseNumboControllersCopy = baseNumboControllers;
    // 2.
    drawer->Initialize();
    // Unsubscribing first keeps a single handler per event, even if this object was already
    // subscribed; a doubled one would settle a contact twice.
    drawer->OnDrawCompleted.Unsubscribe(this);
    drawer->OnDrawCompleted.Subscribe(this, [this] { DrawCompleted(); });
    drawer->SetActiveState(true);
    // 3.
    player->Initialize(drawer);
    player->OnNumberUpdated.Unsubscribe(this);
    player->OnMovementStarted.Unsubscribe(this);
    player->OnMovementEnded.Unsubscribe(this);
    player->OnBumpedSomething.Unsubscribe(this);
    player->OnNumberUpdated.Subscribe(this, [this](int n) { PlayerNumberUpdated(n); });
    player->OnMovementStarted.Subscribe(this, [this] { PlayerMovementStarted(); });
    player->OnMovementEnded.Subscribe(this, [this](bool back) { PlayerMovementEnded(back); });
    player->OnBumpedSomething.Subscribe(this, [this](Platform::Collider& c) { PlayerBumpedIntoSomething(c); });
    player->SetActiveState(true);
    _subscribed = true;
    // 4.
    for (auto& ref : baseNumboControllers)
        if (BaseController* c = ref.Get()) c->Initialize(additionMaterials, multiplicationMaterials, bumperBaseMaterials);
    // 5.
    PlayerNumberUpdated(player->MainPlayerNumber());
    IsInitialized = true;
}

void BonusLevelNumboManager::Unload() {
    // Makes a second call harmless, for instance an explicit unload followed by OnDestroy.
    if (!_subscribed) return;
    if (DrawController* drawer = drawController.Get()) drawer->OnDrawCompleted.Unsubscribe(this);
    if (MainPlayerController* player = mainPlayerController.Get()) {
        player->OnNumberUpdated.Unsubscribe(this);
        player->OnMovementStarted.Unsubscribe(this);
        player->OnMovementEnded.Unsubscribe(this);
        player->OnBumpedSomething.Unsubscribe(this);
    }
    _subscribed = false;
}

void BonusLevelNumboManager::DrawCompleted() {
    if (_isFinished) return;
    if (MainPlayerController* player = mainPlayerController.Get()) player->StartJourney();
}

// Colours show in advance how a contact would end. Equal counts as enough, matching the
// comparisons in CompareWithInGameNumbo and FinishWith: with 5, an object of 5 turns green and one
// of 6 red. Operation objects match neither cast and keep their look.
void BonusLevelNumboManager::PlayerNumberUpdated(int playerNumber) {
    for (auto& ref : baseNumboControllers) {
        BaseController* c = ref.Get();
        if (c == nullptr) continue;
        const bool smaller = playerNumber < c->number;
        if (auto* numbo = dynamic_cast<InGameNumboController*>(c)) {
            numbo->UpdateMaterial(smaller ? numbo->redMaterial : numbo->greenMaterial);
        } else if (auto* last = dynamic_cast<LastNumboController*>(c)) {
            last->UpdateColor(smaller ? last->redMaterial : last->greenMaterial);
        }
    }
}

// No new path can be drawn while the player is under way; PlayerMovementEnded turns drawing on
// again.
void BonusLevelNumboManager::PlayerMovementStarted() {
    if (DrawController* drawer = drawController.Get()) drawer->SetActiveState(false);
}

void BonusLevelNumboManager::PlayerMovementEnded(bool isBackToStart) {
    if (_isFinished) return; // the map has ended: drawing stays off
    // A return to the start brings back everything touched on the failed pass. If A was absorbed
    // and B then failed out of A, B, C, the live list is down to C and becomes C, A, B. Its order
    // may change, so nothing should depend on it.
    if (isBackToStart) {
        for (auto& ref : _baseNumboControllersCopy) {
            BaseController* c = ref.Get();
            // Skipping objects that are still live keeps them from being listed twice, in which
            // case one removal would leave them touchable.
            if (c == nullptr || IsLive(c)) continue;
            c->SetActiveState(true);
            baseNumboControllers.push_back(ref);
        }
        // The restored objects still wear the colours from before they were touched, so all are
        // compared with the present number again.
        PlayerNumberUpdated(MainPlayerNumber());
    }
    if (DrawController* drawer = drawController.Get()) {
        // The old path goes before drawing is allowed, so the next one starts from an empty line.
        drawer->ClearLineRenderer();
        drawer->SetActiveState(true);
    }
}

// Finds the touched object from the collider or one of its parents and settles it at most once per
// pass. It leaves the live list before its rule runs, because its trigger remains during the
// shrink and could report again. A number that was too high also leaves the list, so it isn't
// compared a second time while the player moves back.
void BonusLevelNumboManager::PlayerBumpedIntoSomething(Platform::Collider& collider) {
    // Once the final object has ended the map, the rest of the pass and every later contact
    // are ignored: the credit stays the number the player had at the final object.
    if (_isFinished || !IsInitialized) return;
    Platform::SceneObject& object = collider.Object();
    if (auto* numbo = object.GetComponentInParent<InGameNumboController>(); numbo != nullptr && IsLive(numbo)) {
        RemoveFromLive(numbo);
        CompareWithInGameNumbo(*numbo);
        return;
    }
    if (auto* operation = object.GetComponentInParent<OperationNumboController>();
        operation != nullptr && IsLive(operation)) {
        RemoveFromLive(operation);
        HandleOperationWith(*operation);
        return;
    }
    if (auto* last = object.GetComponentInParent<LastNumboController>(); last != nullptr && IsLive(last)) {
        RemoveFromLive(last);
        FinishWith(*last);
    }
}

// Equal is enough to win: 12 against a final 12 succeeds, 11 fails. The number is stored before
// _isFinished is set, since from then on MainPlayerNumber returns the stored one. The flag in turn
// is set before the player's tweens are killed, so that a movement end arriving from there can't
// turn drawing back on.
void BonusLevelNumboManager::FinishWith(LastNumboController& last) {
    const int playerNumber = MainPlayerNumber();
    const bool success = playerNumber >= last.number;
    _finishNumber = playerNumber;
    _isFinished = true;
    CreateSplashParticle(last.GetTransform(), success);
    if (MainPlayerController* player = mainPlayerController.Get()) player->KillTweenersAssignedToIDs();
    if (DrawController* drawer = drawController.Get()) drawer->SetActiveState(false);
    GameplayController* controller = gameplayController.Get();
    // The map's own reference comes first, then the game manager's, and a search of the scene only
    // when both are empty.
    if (controller == nullptr && GameManager::Instance != nullptr)
        controller = GameManager::Instance->gameplayController.Get();
    if (controller == nullptr) controller = Platform::Scene::FindComponent<GameplayController>(true);
    if (controller != nullptr) controller->FinishGameplay(success);
    else Platform::Log::Error("BonusLevelNumboManager: no gameplay controller to finish the bonus map with");
    PlaySoundAndVibrate(success);
}

void BonusLevelNumboManager::CompareWithInGameNumbo(InGameNumboController& numbo) {
    // Compared before the number grows, so the object's own value doesn't help to beat it.
    const bool success = MainPlayerNumber() >= numbo.number;
    CreateSplashParticle(numbo.GetTransform(), success);
    PlaySoundAndVibrate(success);
    MainPlayerController* player = mainPlayerController.Get();
    if (player == nullptr) return;
    if (!success) {
        // The callback holds a reference and not a pointer, because the drawer may be gone by the
        // time the player is back.
        Ref<DrawController> drawer = drawController;
        player->MoveBackToStart([drawer] {
            if (DrawController* d = drawer.Get()) d->ClearLineRenderer();
        });
        return;
    }
    player->IncreaseNumber(numbo.number);
    // The object can be destroyed before its shrink ends, so the callback looks it up again.
    // Deactivating through SetActiveState also resets the scale, which leaves the object ready to
    // be restored.
    Ref<BaseController> target(&numbo);
    numbo.TriggerShrinkTween([target] {
        if (BaseController* c = target.Get()) c->SetActiveState(false);
    });
}

void BonusLevelNumboManager::HandleOperationWith(OperationNumboController& operation) {
    if (MainPlayerController* player = mainPlayerController.Get()) {
        // Any operation other than multiplication adds: a player at 6 meeting a 3 is multiplied by
        // 3 in the one case and increased by 3 in the other.
        if (operation.currentOperation == OperationNumboController::OperationType::Multiplication)
            player->MultiplyNumber(operation.number);
        else
            player->IncreaseNumber(operation.number);
    }
    Ref<BaseController> target(&operation);
    operation.TriggerShrinkTween([target] {
        if (BaseController* c = target.Get()) c->SetActiveState(false);
    });
    PlaySoundAndVibrate(true);
    CreateSplashParticle(operation.GetTransform(), true);
}

void BonusLevelNumboManager::CreateSplashParticle(Platform::Transform& particleTransform, bool success) {
    // A failed contact shows no splash, and a map without a template simply goes without.
    if (!success || splashParticleTemplate == nullptr) return;
    Platform::SceneObject* splash = Platform::Scene::Instantiate(*splashParticleTemplate, &particleTransform.Object());
    if (splash == nullptr) return;
    // Made as a child of the touched object and set to its origin, the splash lands exactly there;
    // changing the parent then keeps that world position.
    splash->GetTransform().SetLocalPosition(Platform::Vector3::Zero());
    // Detached from the touched object (which shrinks and goes away) but kept under the map,
    // so it never outlives it; it removes itself once played.
    splash->GetTransform().SetParent(&GetTransform(), true);
    // Drops the rotation taken over from the touched object, so every splash has the same
    // orientation.
    splash->GetTransform().SetRotation(Platform::Quaternion::Identity());
    splash->SetActive(true);
    if (auto* particles = splash->GetComponent<Platform::ParticleSystem>()) {
        // A looping effect would never stop by itself, and its removal depends on that stop.
        particles->Main.Looping = false;
        particles->Main.OnStop = Platform::ParticleSystem::StopAction::Destroy;
        particles->Play(true);
    } else {
        splash->Destroy(); // a template without an effect: nothing to play
        return;
    }
    // Splashes remove themselves, so their dead entries are cleared here; otherwise the list would
    // grow with each successful contact.
    _splashes.erase(std::remove_if(_splashes.begin(), _splashes.end(),
                                   [](const Ref<Platform::SceneObject>& s) { return !s || s->IsDestroyed(); }),
                    _splashes.end());
    _splashes.emplace_back(splash);
}

void BonusLevelNumboManager::PlaySoundAndVibrate(bool success) {
    const GameConfigs* configs = ConfigsNow();
    GameManager::DoHaptic(success ? Platform::HapticPreset::MediumImpact : Platform::HapticPreset::Warning, true);
    // Only the sound needs the configs, so the vibration comes even without them.
    if (configs != nullptr) GameManager::PlaySound(success ? configs->mergeSound : configs->wrongActionSound, true);
}

int BonusLevelNumboManager::LiveSplashCount() const {
    return static_cast<int>(std::count_if(_splashes.begin(), _splashes.end(), [](const Ref<Platform::SceneObject>& s) {
        return s && !s->IsDestroyed();
    }));
}

// Compares addresses, so a null controller would match an empty reference in the list. Callers
// check for null first.
bool BonusLevelNumboManager::IsLive(const BaseController* controller) const {
    return std::any_of(baseNumboControllers.begin(), baseNumboControllers.end(),
                       [controller](const Ref<BaseController>& r) { return r.Get() == controller; });
}

void BonusLevelNumboManager::RemoveFromLive(const BaseController* controller) {
    auto it = std::find_if(baseNumboControllers.begin(), baseNumboControllers.end(),
                           [controller](const Ref<BaseController>& r) { return r.Get() == controller; });
    // Removing an object that isn't listed does nothing, and the others keep their order.
    if (it != baseNumboControllers.end()) baseNumboControllers.erase(it);
}
