#pragma once
// BrickManager: the bricks of one map. At set-up it gives each brick its stored health (or its
// default health), hides the bricks stored at 0, and writes the map-bound saved text
// ("<map id>#<health>_<health>_..." under "BrickData") after every change; at unload the text
// is cleared, so stored health outlives only a restart on the same map. A standing brick keeps
// the socket beneath it hidden; one stored at 0 hides nothing, so its socket is for sale (or
// owned) again after a restart. Also keeps the pools of hit and burst effects (reused; a new
// one only when all are playing).
#include <string>
#include <string_view>
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/field/Brick.h"

class BrickManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BrickManager)

    // --- Set in the scene (the order is the saved text's order).
    std::vector<Platform::Ref<Brick>> bricks;
    Platform::SceneObject* collisionEffectTemplate = nullptr;
    // The burst of a brick that breaks, from a pool like the hits' (none: the brick's own).
    Platform::SceneObject* demolishEffectTemplate = nullptr;

    int UniqueID = 0;
    bool IsInitialized = false;

    BrickManager() = default;
    // A copy takes the scene settings only (no pooled effects, not initialised).
    BrickManager(const BrickManager& other);

    // The saved text in the settings store ("" when absent).
    static std::string BrickDataString();
    // The values of a map-bound saved text for the map id; none (use the defaults) when the
    // text has no "#" after its first character, names another map, or holds a piece that is
    // not a whole int32.
    static bool ParseMapBoundText(std::string_view text, int uniqueId, std::vector<int>& values);
    static std::string MapBoundText(int uniqueId, const std::vector<int>& values);
    // The same text written into text, which keeps its room: once it has held a text as long,
    // writing another allocates nothing (the save after each hit).
    static void WriteMapBoundText(int uniqueId, const std::vector<int>& values, std::string& text);

    // The map's bricks as the map builds them ("Brick_<index>" children of its root, the mesh on
    // their "Visual" child): a Brick on each, with the description's hits as its default health,
    // the crack textures, a health label (when it has none) in the playfield's label style, and
    // the socket it covers (sockets[the description's index]); a manager on the root listing
    // them in description order, with the hit and burst effects. A socket index the list does
    // not have is an error line, and that brick covers none. Call Initialize next (before the
    // sockets' own initialisation, so a covered socket starts hidden).
    static BrickManager* AddTo(Platform::SceneObject& mapRoot, const std::vector<BrickPoint>& descriptions,
                               const std::vector<SlotControllerBase*>& sockets = {});

    void Initialize(int levelUniqueId);
    void UnloadLevel();

    // The stored values, or the defaults (written at once) when there are none for this map.
    std::vector<int> LoadData();
    std::vector<int> DefaultData();
    void Save(const std::vector<int>& values);
    // The current health of every brick in order (0 for gone or hidden ones).
    void SaveData();

    void BrickManager_OnDemolish(Brick* brick);
    void BrickManager_OnTookDamage(int damage, const Platform::Vector3& point);
    void GetParticleFromPoolAndPlayAt(const Platform::Vector3& point);
    void AddNewCollisionParticleSystemToPool(const Platform::Vector3& point);
    const std::vector<Platform::Ref<Platform::SceneObject>>& CollisionParticlePool() const { return _collisionParticlePool; }
    const std::vector<Platform::Ref<Platform::SceneObject>>& DemolishParticlePool() const { return _demolishParticlePool; }

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    // The first instance of the pool that is not playing moves to point and plays; a new one
    // from the template (under the map) when all are playing.
    void PlayFromPool(std::vector<Platform::Ref<Platform::SceneObject>>& pool, const Platform::SceneObject* effectTemplate,
                      const Platform::Vector3& point);
    void AddToPool(std::vector<Platform::Ref<Platform::SceneObject>>& pool, const Platform::SceneObject* effectTemplate,
                   const Platform::Vector3& point);
    static void Play(Platform::SceneObject& effect);

    std::vector<Platform::Ref<Platform::SceneObject>> _collisionParticlePool;
    std::vector<Platform::Ref<Platform::SceneObject>> _demolishParticlePool;
    std::vector<int> _values;
    std::string _savedText; // the saved text's room, reused by every save
};
