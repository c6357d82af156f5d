#include "playfield/goldore/GoldOreManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "playfield/spouts/FaucetBase.h"

using namespace Platform;

GoldOreManager::GoldOreManager(const GoldOreManager& other)
    : Component(other), goldOreTemplate(other.goldOreTemplate), playCollectHaptic(other.playCollectHaptic) {}

void GoldOreManager::Initialize() {
    ActiveGoldOreControllers.clear();
    IsInitialized = true;
}

void GoldOreManager::Prepare(const Rect& safeZone) { _safeZone = safeZone; }

GoldOreController* GoldOreManager::SpawnGoldOreController(int value, const FaucetBase& spout) {
    return SpawnGoldOreController(value, spout.SpawnPosition(), spout.SpawnDirection());
}

GoldOreController* GoldOreManager::SpawnGoldOreController(int value, const Vector3& position, const Vector3& direction) {
    if (!IsInitialized || goldOreTemplate == nullptr) {
        Log::Error("GoldOreManager cannot make a nugget before it is initialised with a template");
        return nullptr;
    }
    SceneObject* copy = Scene::Instantiate(*goldOreTemplate, position, Quaternion::Identity());
    GoldOreController* nugget = copy != nullptr ? copy->GetComponent<GoldOreController>() : nullptr;
    if (nugget == nullptr) {
        Log::Error("GoldOreManager: the nugget template has no GoldOreController");
        if (copy != nullptr) copy->Destroy();
        return nullptr;
    }
    nugget->Initialize(value, _safeZone);
    // Turned a little, as a ball's drop is: a nugget dropped dead centre onto a bumper would
    // bounce straight up and down on it for good.
    const Vector3 turned = Quaternion::Euler(0.f, 0.f, Random::Range(-MaxSpawnTurnDegrees, MaxSpawnTurnDegrees)) * direction;
    nugget->ApplyForce(turned, SpawnImpulse, ForceMode::Impulse);
    nugget->OnProcessed.Subscribe(this, [this](GoldOreController* n, int v, Vector3 p) {
        GoldOreController_OnProcessed(n, v, p);
    });
    // Nuggets that went without a word (destroyed with a parent) leave the list here.
    std::erase_if(ActiveGoldOreControllers, [](const Ref<GoldOreController>& r) { return r.Get() == nullptr; });
    ActiveGoldOreControllers.emplace_back(nugget);
    return nugget;
}

void GoldOreManager::GoldOreController_OnProcessed(GoldOreController* nugget, int value, const Vector3& position) {
    if (nugget == nullptr) return;
    const auto it = std::find_if(ActiveGoldOreControllers.begin(), ActiveGoldOreControllers.end(),
                                 [nugget](const Ref<GoldOreController>& r) { return r.Get() == nugget; });
    // Only a listed nugget pays, so each pays once.
    if (it == ActiveGoldOreControllers.end()) return;
    ActiveGoldOreControllers.erase(it);
    nugget->OnProcessed.Unsubscribe(this);
    // A nugget worth nothing (a configured minimum of 0 or below) goes without a payment.
    if (value > 0 && AddGoldOre.HasSubscribers()) AddGoldOre.Raise(value, position);
    nugget->Object().Destroy();
    if (playCollectHaptic) playCollectHaptic();
}

void GoldOreManager::UnloadLevel() {
    // Moved out first: destroying a nugget may reach the manager again.
    std::vector<Ref<GoldOreController>> nuggets = std::move(ActiveGoldOreControllers);
    ActiveGoldOreControllers.clear();
    for (auto& ref : nuggets) {
        GoldOreController* nugget = ref.Get();
        if (nugget == nullptr) continue;
        nugget->OnProcessed.Unsubscribe(this);
        nugget->Object().Destroy();
    }
    AddGoldOre.Clear();
}

void GoldOreManager::OnDestroy() {
    for (auto& ref : ActiveGoldOreControllers)
        if (GoldOreController* nugget = ref.Get()) nugget->OnProcessed.Unsubscribe(this);
    ActiveGoldOreControllers.clear();
    AddGoldOre.Clear();
}
