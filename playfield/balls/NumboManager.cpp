/*
 * Creates balls from one chosen template, keeps the list of those in play and turns their events
 * into money, splashes and removal. Initialize picks the template and Prepare sets the boundary;
 * both come before the first spawn. A new ball is initialised, subscribed and listed, then pushed.
 * When it raises OnNumboDestroyed it is unlisted, unsubscribed and destroyed, which frees its
 * place under the ball limit. UnloadLevel does the same to every listed ball at once.
 */
#include "playfield/balls/NumboManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Scene.h"
#include "playfield/spouts/FaucetBase.h"

using namespace Platform;

// The ball list, chosen template, effect pool and boundary are not taken over, so a copy must be
// initialised and prepared itself.
NumboManager::NumboManager(const NumboManager& other)
    : Component(other), numboControllerTemplates(other.numboControllerTemplates), MaxBallsInPlay(other.MaxBallsInPlay) {}

// With no templates this still ends initialised: CreateNumboController refuses to work, but balls
// made elsewhere can be registered. The pool may be null, in which case splashes are skipped.
void NumboManager::Initialize(NumboDestructionParticleSystemPool* pool) {
    ActiveNumboControllers.clear();
    if (numboControllerTemplates.empty()) {
        Log::Error("NumboManager has no ball templates");
        _choosenNumboControllerForm = nullptr;
    } else {
        const int configured = GameConfigs::Instance != nullptr ? GameConfigs::Instance->NumboVisualFormIndex : 0;
        // With three templates a configured index of 7 picks the last (2) and -1 picks the first
        // (0). The empty list is handled above because last would be -1, an invalid range for
        // std::clamp.
        const int last = static_cast<int>(numboControllerTemplates.size()) - 1;
        _choosenNumboControllerForm = numboControllerTemplates[static_cast<size_t>(std::clamp(configured, 0, last))];
    }
    _numboDestructionParticleSystem = pool;
    IsInitialized = true;
}

// The rectangle is handed to balls as they are created; nothing here passes a new one to balls
// already in play.
void NumboManager::Prepare(const Rect& safeRectConstraint) { _safeRectConstraint = safeRectConstraint; }

NumboControllerBase* NumboManager::SpawnNumboController(int startValue, const FaucetBase& spout) {
    return CreateNumboController(static_cast<float>(startValue), spout.DropSpeed, spout.SpawnDirection(),
                                 spout.SpawnPosition());
}

// Logs once per full spell: with a limit of 2 and two balls listed, the first refused call warns
// and later ones stay silent until a call finds room again. SubscribeNumboControllersEvents does
// not consult this limit.
bool NumboManager::HasRoomForBall() {
    if (ActiveNumboControllers.size() < MaxBallsInPlay) {
        _fullReported = false;
        return true;
    }
    if (!_fullReported) {
        _fullReported = true;
        Log::Warning("NumboManager: " + std::to_string(MaxBallsInPlay) + " balls are in play; no more are made until some are ground");
    }
    return false;
}

NumboControllerBase* NumboManager::CreateNumboController(float startNumber, float dropSpeed, const Vector3& direction,
                                                         const Vector3& position) {
    if (!IsInitialized || _choosenNumboControllerForm == nullptr) {
        Log::Error("NumboManager cannot create a ball before it is initialised with a template");
        return nullptr;
    }
    if (!HasRoomForBall()) return nullptr;
    SceneObject* copy = Scene::Instantiate(*_choosenNumboControllerForm, position, Quaternion::Identity());
    NumboControllerBase* ball = copy != nullptr ? copy->GetComponent<NumboControllerBase>() : nullptr;
    if (ball == nullptr) {
        Log::Error("NumboManager ball template has no NumboControllerBase");
        if (copy != nullptr) copy->Destroy();
        return nullptr;
    }
    // Events raised inside Initialize do not reach the manager, since it subscribes only
    // afterwards. The push comes last, when the ball is already listed and its events are handled.
    ball->Initialize(startNumber, _safeRectConstraint);
    SubscribeNumboControllersEvents(ball);
    ball->AddInitialForce(dropSpeed, direction, ForceMode::Impulse);
    return ball;
}

// Registering a listed ball again changes nothing; a second set of subscriptions could report the
// same money twice.
void NumboManager::SubscribeNumboControllersEvents(NumboControllerBase* ball) {
    if (ball == nullptr || !IsInitialized) return;
    for (const auto& known : ActiveNumboControllers)
        if (known.Get() == ball) return;
    // Balls that went without a word (destroyed with a parent) leave the list here.
    std::erase_if(ActiveNumboControllers, [](const Ref<NumboControllerBase>& r) { return r.Get() == nullptr; });
    ball->Manager = Ref<NumboManager>(this);
    // The callbacks capture this as a raw pointer, so they must be removed before the manager
    // goes, which OnDestroy does.
    ball->AddMoney.Subscribe(this, [this](NumboControllerBase* b, float money, GrinderSide side) {
        NumboController_AddMoney(b, money, side);
    });
    ball->OnNumboDestroyed.Subscribe(this, [this](NumboControllerBase* b) { NumboController_OnNumboDestroyed(b); });
    ball->SplashParticleSpawn.Subscribe(this, [this](Color color, Vector3 position, GrinderSide side) {
        NumboController_SplashParticleSpawn(color, position, side);
    });
    ActiveNumboControllers.emplace_back(ball);
}

// Gives the unit direction from the grinder's edge back into the field, such as (0, 1) for the
// bottom edge. It travels with the money event.
Vector2 NumboManager::ScreenDirection(GrinderSide side) {
    switch (side) {
    case GrinderSide::Bottom: return {0.f, 1.f};
    case GrinderSide::Top: return {0.f, -1.f};
    case GrinderSide::Right: return {-1.f, 0.f};
    case GrinderSide::Left: return {1.f, 0.f};
    }
    return {0.f, 0.f};
}

// Opposite edges get opposite quarter turns, about x for bottom and top and about y for right and
// left, so one effect template serves all four.
Vector3 NumboManager::SplashEulerAngles(GrinderSide side) {
    switch (side) {
    case GrinderSide::Bottom: return {90.f, 0.f, 0.f};
    case GrinderSide::Top: return {-90.f, 0.f, 0.f};
    case GrinderSide::Right: return {0.f, 90.f, 0.f};
    case GrinderSide::Left: return {0.f, -90.f, 0.f};
    }
    return {0.f, 0.f, 0.f};
}

void NumboManager::NumboController_AddMoney(NumboControllerBase* ball, float money, GrinderSide side) {
    if (ball == nullptr || !AddMoney.HasSubscribers()) return;
    AddMoney.Raise(money, ball->GetTransform().Position(), ScreenDirection(side));
}

void NumboManager::NumboController_OnNumboDestroyed(NumboControllerBase* ball) {
    if (ball == nullptr) return;
    const auto it = std::find_if(ActiveNumboControllers.begin(), ActiveNumboControllers.end(),
                                 [ball](const Ref<NumboControllerBase>& r) { return r.Get() == ball; });
    // Only a listed ball is forgotten and destroyed, and only once.
    if (it == ActiveNumboControllers.end()) return;
    // Unlisting comes before killing tweens and destroying, so if either step leads back here the
    // ball is no longer found and the call ends. The ball's own event is still being raised at
    // this point.
    ActiveNumboControllers.erase(it);
    UnsubscribeBall(ball);
    ball->KillTweens();
    ball->Object().Destroy();
}

void NumboManager::NumboController_SplashParticleSpawn(Color color, Vector3 position, GrinderSide side) {
    if (_numboDestructionParticleSystem == nullptr) return;
    NumboDestructionParticleSystem* effect = _numboDestructionParticleSystem->Get();
    if (effect == nullptr) return;
    // Get returns the effect already playing, so its tint and placement are set right away in the
    // same call.
    effect->SetParticleSystemsMainColor(color);
    Transform& t = effect->GetTransform();
    t.SetPosition(position);
    t.SetEulerAngles(SplashEulerAngles(side));
}

// Unlike the destroyed handler, this leaves the ball alive: it only stops counting toward the
// limit and reporting to the manager.
void NumboManager::ForgetNumboController(NumboControllerBase* ball) {
    if (ball == nullptr) return;
    std::erase_if(ActiveNumboControllers, [ball](const Ref<NumboControllerBase>& r) {
        return r.Get() == nullptr || r.Get() == ball;
    });
    UnsubscribeBall(ball);
}

// Callers must pass a non-null ball. Its Manager reference stays set.
void NumboManager::UnsubscribeBall(NumboControllerBase* ball) {
    ball->AddMoney.Unsubscribe(this);
    ball->OnNumboDestroyed.Unsubscribe(this);
    ball->SplashParticleSpawn.Unsubscribe(this);
}

void NumboManager::UnloadLevel() {
    // Moved out first: destroying a ball may reach the manager again.
    std::vector<Ref<NumboControllerBase>> balls = std::move(ActiveNumboControllers);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    ActiveNumboControllers.clear();
    for (auto& ref : balls) {
        NumboControllerBase* ball = ref.Get();
        if (ball == nullptr) continue;
        // Unsubscribing first keeps the teardown from paying money or spawning splashes.
        UnsubscribeBall(ball);
        ball->KillTweens();
        ball->Object().Destroy();
    }
    // Outside listeners are dropped too and have to subscribe again before the next level's balls
    // can pay.
    AddMoney.Clear();
}

// Only cuts the ties to the listed balls; it does not destroy them, as UnloadLevel does.
void NumboManager::OnDestroy() {
    for (auto& ref : ActiveNumboControllers)
        if (NumboControllerBase* ball = ref.Get()) UnsubscribeBall(ball);
    ActiveNumboControllers.clear();
    AddMoney.Clear();
}
