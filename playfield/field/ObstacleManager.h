#pragma once
// ObstacleManager: the obstacles of one map. At set-up it gives each obstacle its full points
// (the configured normal or plinko table at the obstacle's place in the list, continued past
// its end) and its stored points, hides the obstacles stored at 0, and writes the map-bound
// saved text ("<map id>#<points>_<points>_..." under "ObstacleData") after every change; at
// unload the text is cleared, so stored points outlive only a restart on the same map. An
// obstacle that explodes is hidden and its marker shown. Also keeps the pool of hit effects
// (reused; a new one only when all are playing).
#include <string>
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/field/ObstacleController.h"

class ObstacleManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ObstacleManager)

    // --- Set in the scene (the order is the saved text's order and the tables' index).
    std::vector<Platform::Ref<ObstacleController>> activeObstacleControllers;
    Platform::SceneObject* collisionEffectTemplate = nullptr;

    // --- Taken at set-up.
    std::vector<int> ActiveNormalObstacleConfigData;
    std::vector<int> ActivePlinkoObstacleConfigData;
    std::vector<int> ActiveObstacleValueData;
    int UniqueID = 0;
    bool IsInitialized = false;

    // The saved text in the settings store ("" when absent).
    static std::string ObstacleDataString();

    // The map's obstacles as the map builds them ("Obstacle_<index>" children of its root, the
    // mesh on their "Visual" child, a marked one's mark "ObstacleMarker_<index>" beside them): an
    // ObstacleController on each (large as the description says), with the crack textures, an
    // explosion and a value label in the playfield's label style; a manager on the root listing
    // them in description order, with the hit effect. Call Initialize next.
    static ObstacleManager* AddTo(Platform::SceneObject& mapRoot, const std::vector<ObstaclePoint>& descriptions);

    void Initialize(int levelUniqueId);
    void UnloadLevel();

    // The full points of the obstacle at index: its table's entry continued past the end, at
    // least 1 (a table that gives less is one warning line per set-up).
    int DefaultValueAt(int index) const;
    // The stored values, or the defaults (written at once) when there are none for this map,
    // or more than it has obstacles.
    std::vector<int> LoadData();
    std::vector<int> DefaultData();
    void SaveData(const std::vector<int>& values);
    // The current points of every obstacle in order (0 for exploded or hidden ones).
    const std::vector<int>& ActiveObstacleValueList();

    void ObstacleManager_SaveData();
    void ObstacleManager_OnDestroy(ObstacleController* obstacle);
    void GetParticleFromPoolAndPlayAt(const Platform::Vector3& point);
    void AddNewCollisionParticleSystemToPool(const Platform::Vector3& point);
    const std::vector<Platform::Ref<Platform::SceneObject>>& CollisionParticleSystemPool() const {
        return _collisionParticleSystemPool;
    }

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    std::vector<Platform::Ref<Platform::SceneObject>> _collisionParticleSystemPool;
    std::vector<int> _values;
    std::string _savedText; // the saved text's room, reused by every save
    mutable bool _tableWarned = false; // once per set-up
};
