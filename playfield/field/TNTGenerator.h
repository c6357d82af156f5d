#pragma once
// TNTGenerator: places TNT crates while EnabledTNT is on, up to TNTMaxAllowedCount at a time:
// the first TNTFirstSpawnDuration seconds into a map, then TNTSpawnDuration after each
// placement. With TNTCanSpawnOnPin a crate goes on a random empty owned socket (none when a
// gift box or crate is in the way there), otherwise on a free point from the safe-position
// finder. A failed try is made again the next frame. Exploded crates leave the list.
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/field/TNTController.h"

class SafePositionFinder;
class SlotManagerBase;

class TNTGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TNTGenerator)

    // --- Set in the scene (none: TNTController::CreateTemplate at Initialize).
    Platform::SceneObject* tntTemplate = nullptr;

    bool IsActive = false;
    bool IsInitialized = false;

    TNTGenerator() = default;
    TNTGenerator(const TNTGenerator& other);

    void Initialize(SafePositionFinder* safePositionFinder);
    void Prepare(SlotManagerBase* slotManager);
    void SetActiveState(bool active);
    void UnloadLevel();

    bool TryCreateTNT();
    bool CheckIfPositionSuitableForSpawn(const Platform::Vector3& position);
    TNTController* CreateNewTNT(const Platform::Vector3& position);

    float SpawnTimer() const { return _timer; }
    // The crates standing now.
    int CrateCount() const;
    TNTController* CrateAt(int index) const;

    void OnFrame() override;
    void OnDestroy() override;

private:
    float TemplateRadius() const;
    uint32_t TemplateLayerMask() const;
    void Forget(TNTController* crate);

    SafePositionFinder* _safePositionFinder = nullptr;
    Platform::Ref<SlotManagerBase> _slotManager;
    std::vector<Platform::Ref<TNTController>> _crates;
    float _timer = 0.f;
    bool _enabled = false;
};
