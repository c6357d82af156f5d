#pragma once
// GoldOreManager: makes the gold-ore nuggets at the spouts, lists the living ones and turns a
// processed nugget into one AddGoldOre (value, world position): each listed nugget pays once,
// whether it reached a grinder or left the map first, and only a value above 0 pays. Map
// unload destroys the living nuggets unpaid and drops every AddGoldOre listener (the owner
// listens again when it prepares the next map).
#include <functional>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/goldore/GoldOreController.h"

class FaucetBase;

class GoldOreManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GoldOreManager)

    // The push a nugget gets along its spout's direction.
    static constexpr float SpawnImpulse = 15.f;
    // The most the push is turned from the spout's direction, either way.
    static constexpr float MaxSpawnTurnDegrees = 4.f;

    GoldOreManager() = default;
    GoldOreManager(const GoldOreManager& other);

    // --- Set in the scene.
    // A template with a GoldOreController (GoldOreController::CreateTemplate).
    const Platform::SceneObject* goldOreTemplate = nullptr;
    // A light haptic for a collected nugget (the game plays it forced); none: silent.
    std::function<void()> playCollectHaptic;

    bool IsInitialized = false;
    std::vector<Platform::Ref<GoldOreController>> ActiveGoldOreControllers;

    // (value, world position) of a paid nugget.
    Platform::Event<int, Platform::Vector3> AddGoldOre;

    void Initialize();
    void Prepare(const Platform::Rect& safeZone);
    const Platform::Rect& SafeZone() const { return _safeZone; }
    // One nugget at the spout's spawn point, pushed along its spawn direction.
    GoldOreController* SpawnGoldOreController(int value, const FaucetBase& spout);
    // The same at a position and direction (x and y used).
    GoldOreController* SpawnGoldOreController(int value, const Platform::Vector3& position,
                                              const Platform::Vector3& direction);
    void UnloadLevel();

    void OnDestroy() override;

private:
    void GoldOreController_OnProcessed(GoldOreController* nugget, int value, const Platform::Vector3& position);

    Platform::Rect _safeZone;
};
