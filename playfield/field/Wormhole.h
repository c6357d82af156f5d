#pragma once
// Wormhole: one enter portal and its exits. Every ball the enter portal swallows goes to an
// exit drawn at random (evenly), which throws it out in its turn; the ball keeps its number.
// A wormhole keeps no saved state and has no unload step: it goes with the map's objects.
// Without an enter portal or any exit it is not initialised (one error line) and swallows
// nothing.
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/field/WormholeEnterPortal.h"
#include "playfield/field/WormholeExitPortal.h"

class NumboControllerBase;

class Wormhole : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Wormhole)

    // --- Set in the scene.
    Platform::Ref<WormholeEnterPortal> enterPortal;
    std::vector<Platform::Ref<WormholeExitPortal>> exitPortals;

    bool IsInitialized = false;
    int ExitPortalsCount() const { return _exitPortalsCount; }

    // The map's wormholes as the map builds them ("Wormhole_<index>" children of its root, each
    // with its "Entry" (doors "LeftDoor" and "RightDoor") and "Exit_<k>" children (cap "VentCap",
    // "SpawnPoint")): a Wormhole on each with the description's capture range, door offset and
    // the exits' cones, and the portals' effects. Call Initialize on each next.
    static std::vector<Wormhole*> AddTo(Platform::SceneObject& mapRoot, const std::vector<WormholePoint>& descriptions);

    void Initialize();
    void EnterPortal_OnNumboEnteredPortal(NumboControllerBase* ball, const Platform::Vector3& scale);
    // An exit index drawn evenly from 0 up to the exit count (-1 without exits).
    int SelectRandomWormholeExitPortal() const;

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    int _exitPortalsCount = 0;
};
