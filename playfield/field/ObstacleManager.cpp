/*
 * Gives a map's obstacle objects controllers and points, and keeps those points in the settings
 * store as play changes them. AddTo builds the list; Initialize then loads the values and
 * subscribes to the obstacles still standing, whose events drive saving, the swap to a marker and
 * the hit effects. An obstacle's position in activeObstacleControllers indexes the config tables,
 * the loaded values and the saved text alike, so order and length must not change between a save
 * and the next load. UnloadLevel ends the cycle, and Initialize must run again before events are
 * handled.
 */
#include "playfield/field/ObstacleManager.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/field/BrickManager.h"
#include "playfield/field/ObstacleLook.h"

using namespace Platform;

namespace {
// Searches direct children only and returns the first match, or null, which callers test or wrap
// in a Ref.
SceneObject* ChildNamed(const SceneObject& parent, const std::string& name) {
    for (const auto& child : parent.Children())
        if (child && child->Name() == name) return child.get();
    return nullptr;
}
} // namespace

void ObstacleManager::OnCloned(const CloneContext& context) {
    for (auto& obstacle : activeObstacleControllers) context.Remap(obstacle);
}

std::string ObstacleManager::ObstacleDataString() { return SettingsStore::GetString(PlayerPrefKeys::ObstacleData, ""); }

// Can run again on the same root: the manager, controllers, explosions and labels already there
// are reused and only the list is rebuilt. List positions follow the objects found, not d.Index:
// with descriptions 0, 1 and 3 and no "Obstacle_1" child, "Obstacle_3" lands at position 1 and
// takes table entry 1.
ObstacleManager* ObstacleManager::AddTo(SceneObject& mapRoot, const std::vector<ObstaclePoint>& descriptions) {
    auto* manager = mapRoot.GetComponent<ObstacleManager>();
    if (manager == nullptr) manager = mapRoot.AddComponent<ObstacleManager>();
    manager->activeObstacleControllers.clear();
    manager->collisionEffectTemplate = ObstacleLook::HitEffectTemplate();
    for (const ObstaclePoint& d : descriptions) {
        SceneObject* object = ChildNamed(mapRoot, "Obstacle_" + std::to_string(d.Index));
        if (object == nullptr) continue;
        ObstacleController* obstacle = object->GetComponent<ObstacleController>();
        if (obstacle == nullptr) obstacle = object->AddComponent<ObstacleController>();
        obstacle->largeObstacle = d.Large;
        obstacle->crackTextures = ObstacleLook::CrackTextures();
        if (SceneObject* visual = ChildNamed(*object, "Visual"))
            if (auto* renderer = visual->GetComponent<MeshRenderer>()) obstacle->meshRenderer = renderer;
        // Holds null for an obstacle without a marker; ObstacleManager_OnDestroy then has nothing
        // to show.
        obstacle->referanceTransform = Ref<SceneObject>(ChildNamed(mapRoot, "ObstacleMarker_" + std::to_string(d.Index)));
        if (obstacle->explosionParticle.Get() == nullptr)
            obstacle->explosionParticle = Ref<ParticleSystem>(ObstacleLook::AddExplosion(*object));
        // The points on the obstacle's face, in the playfield's label style.
        if (obstacle->valueText.Get() == nullptr) {
            SceneObject* label = SceneObject::Create("ValueText", object);
            auto* text = label->AddComponent<TextLabel3D>();
            text->ApplyStyle(FieldLabelStyle::BrickHealth());
            obstacle->valueText = Ref<TextLabel3D>(text);
        }
        manager->activeObstacleControllers.emplace_back(obstacle);
    }
    return manager;
}

// An index outside the list, or a ref whose obstacle is gone, counts as not large and reads the
// normal table. The result is at least 1 because a stored 0 means exploded: a default of 0 would
// hide a fresh obstacle in Initialize.
int ObstacleManager::DefaultValueAt(int index) const {
    const ObstacleController* obstacle =
        index >= 0 && static_cast<size_t>(index) < activeObstacleControllers.size()
            ? activeObstacleControllers[static_cast<size_t>(index)].Get()
            : nullptr;
    const bool large = obstacle != nullptr && obstacle->largeObstacle;
    const std::vector<int>& table = large ? ActivePlinkoObstacleConfigData : ActiveNormalObstacleConfigData;
    const int value = table.empty() ? 0 : GenericUtilities::GetContinousData(table, index);
    if (value >= 1) return value;
    // One flag serves both tables, so a warning about one also silences the other until Initialize
    // resets it.
    if (!_tableWarned) {
        _tableWarned = true;
        Log::Warning(std::string(large ? "PlinkoObstaclesValue" : "NormalObstaclesValue") +
                     (table.empty() ? " is empty" : " gives " + std::to_string(value)) + " for obstacle " +
                     std::to_string(index) + "; it takes 1 point.");
    }
    return 1;
}

// Needs the config tables copied in and UniqueID set, since it reads the first and saves under the
// second.
std::vector<int> ObstacleManager::DefaultData() {
    std::vector<int> values;
    values.reserve(activeObstacleControllers.size());
    for (size_t i = 0; i < activeObstacleControllers.size(); ++i) values.push_back(DefaultValueAt(static_cast<int>(i)));
    SaveData(values);
    return values;
}

std::vector<int> ObstacleManager::LoadData() {
    std::vector<int> values;
    // More values than obstacles (an edited store) is not a text of this map's: the defaults.
    if (!BrickManager::ParseMapBoundText(ObstacleDataString(), UniqueID, values) ||
        values.size() > activeObstacleControllers.size())
        return DefaultData();
    return values;
}

void ObstacleManager::SaveData(const std::vector<int>& values) {
    BrickManager::WriteMapBoundText(UniqueID, values, _savedText);
    SettingsStore::SetString(PlayerPrefKeys::ObstacleData, _savedText);
}

// Returns a reference to _values, which the next call overwrites, so copy it to keep it. Missing
// obstacles still take a slot to keep later positions aligned: points of 7, a hidden obstacle and
// -2 give 7, 0, 0.
const std::vector<int>& ObstacleManager::ActiveObstacleValueList() {
    _values.clear();
    for (const auto& ref : activeObstacleControllers) {
        const ObstacleController* obstacle = ref.Get();
        const bool standing = obstacle != nullptr && !obstacle->Object().IsDestroyed() && obstacle->Object().ActiveSelf();
        _values.push_back(standing ? std::max(obstacle->obstacleValue, 0) : 0);
    }
    return _values;
}

void ObstacleManager::Initialize(int levelUniqueId) {
    // Drops subscriptions from an earlier set-up, so a repeated Initialize does not handle each
    // event twice.
    Unsubscribe();
    _collisionParticleSystemPool.clear();
    const GameConfigs& configs = GameConfigs::Current();
    // The tables, UniqueID and the warning flag must be set before LoadData, which may fall back
    // to DefaultData and use all of them.
    ActiveNormalObstacleConfigData = configs.NormalObstaclesValue;
    ActivePlinkoObstacleConfigData = configs.PlinkoObstaclesValue;
    UniqueID = levelUniqueId;
    _tableWarned = false;
    ActiveObstacleValueData = LoadData();
    for (size_t i = 0; i < ActiveObstacleValueData.size() && i < activeObstacleControllers.size(); ++i) {
        ObstacleController* obstacle = activeObstacleControllers[i].Get();
        if (obstacle == nullptr) continue;
        const int value = ActiveObstacleValueData[i];
        if (value <= 0) {
            // Exploded before the restart: hidden for this map (its marker as the map left it).
            obstacle->obstacleValue = 0;
            obstacle->Object().SetActive(false);
            // Skips the subscriptions too, so an obstacle hidden here reports nothing to the
            // manager.
            continue;
        }
        // Passes the full points first, then the current ones: an obstacle worth 20 and stored at
        // 8 gets (20, 8).
        obstacle->Initialize(DefaultValueAt(static_cast<int>(i)), value);
        obstacle->OnSpawnParticle.Subscribe(this, [this](Vector3 point) { GetParticleFromPoolAndPlayAt(point); });
        obstacle->SaveData.Subscribe(this, [this] { ObstacleManager_SaveData(); });
        obstacle->OnDestroyObstacle.Subscribe(this, [this](ObstacleController* o) { ObstacleManager_OnDestroy(o); });
    }
    IsInitialized = true;
}

// Rebuilds the whole text from the live points, so the event need not say which obstacle changed.
void ObstacleManager::ObstacleManager_SaveData() { SaveData(ActiveObstacleValueList()); }

// Hides the obstacle instead of destroying it, so its list position stays and it counts as 0 from
// then on. Nothing is saved here; that is left to the SaveData event.
void ObstacleManager::ObstacleManager_OnDestroy(ObstacleController* obstacle) {
    if (obstacle == nullptr) return;
    if (SceneObject* marker = obstacle->referanceTransform.Get()) marker->SetActive(true);
    obstacle->Object().SetActive(false);
}

// An inactive effect counts as free, so reuse depends on effects switching themselves off when
// done. The position is set before activation so that the effect starts at the new point.
void ObstacleManager::GetParticleFromPoolAndPlayAt(const Vector3& point) {
    for (const auto& ref : _collisionParticleSystemPool) {
        SceneObject* effect = ref.Get();
        if (effect == nullptr || effect->ActiveSelf()) continue;
        effect->GetTransform().SetPosition(point);
        effect->SetActive(true);
        return;
    }
    AddNewCollisionParticleSystemToPool(point);
}

void ObstacleManager::AddNewCollisionParticleSystemToPool(const Vector3& point) {
    if (collisionEffectTemplate == nullptr) return;
    SceneObject* effect = Scene::Instantiate(*collisionEffectTemplate, point, Quaternion::Identity());
    if (effect == nullptr) return;
    effect->SetActive(true);
    // The pool grows to the largest number of effects active at once: a third hit while two are
    // active adds a third entry.
    _collisionParticleSystemPool.emplace_back(effect);
}

void ObstacleManager::UnloadLevel() {
    SettingsStore::SetString(PlayerPrefKeys::ObstacleData, "");
    for (const auto& ref : activeObstacleControllers)
        if (ObstacleController* obstacle = ref.Get()) obstacle->UnloadLevel();
    Unsubscribe();
    // Destroys the effects before the list is cleared, since clearing it only drops the refs.
    for (const auto& ref : _collisionParticleSystemPool)
        if (SceneObject* effect = ref.Get()) effect->Destroy();
    _collisionParticleSystemPool.clear();
    IsInitialized = false;
}

void ObstacleManager::Unsubscribe() {
    for (const auto& ref : activeObstacleControllers)
        if (ObstacleController* obstacle = ref.Get()) {
            obstacle->OnSpawnParticle.Unsubscribe(this);
            obstacle->SaveData.Unsubscribe(this);
            obstacle->OnDestroyObstacle.Unsubscribe(this);
        }
}

// The subscribed lambdas capture this, so they must be removed before the manager goes.
void ObstacleManager::OnDestroy() { Unsubscribe(); }
