#pragma once
// NumboManager: creates the numbered balls of the main stage at the spouts, keeps the list of
// balls in play (clones too), turns a ball's grinder money into a money event with its world
// position and a screen direction, shows the splash of a ground ball from the splash pool,
// and destroys every ball at map unload. A ball is destroyed exactly once, whichever of its
// ways out comes first.
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"

class FaucetBase;

class NumboManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboManager)

    NumboManager() = default;
    NumboManager(const NumboManager& other);

    // Ball templates (template objects carrying a NumboControllerBase), one per visual form.
    std::vector<Platform::SceneObject*> numboControllerTemplates;

    // The most balls in play at once: no spout, clone or configured value can make a frame
    // unbounded. A new ball past it is not made (said once until the count drops again).
    static constexpr size_t DefaultMaxBallsInPlay = 2000;
    size_t MaxBallsInPlay = DefaultMaxBallsInPlay;

    bool IsInitialized = false;
    std::vector<Platform::Ref<NumboControllerBase>> ActiveNumboControllers;

    // False (with the line) when MaxBallsInPlay balls are in play.
    bool HasRoomForBall();

    // (money, world position, screen direction)
    Platform::Event<float, Platform::Vector3, Platform::Vector2> AddMoney;

    void Initialize(NumboDestructionParticleSystemPool* pool);
    void Prepare(const Platform::Rect& safeRectConstraint);
    const Platform::Rect& SafeRectConstraint() const { return _safeRectConstraint; }
    Platform::SceneObject* ChosenTemplate() const { return _choosenNumboControllerForm; }

    // One ball at the spout with its drop speed, direction and position.
    NumboControllerBase* SpawnNumboController(int startValue, const FaucetBase& spout);
    NumboControllerBase* CreateNumboController(float startNumber, float dropSpeed, const Platform::Vector3& direction,
                                               const Platform::Vector3& position);
    // Registers a ball made elsewhere (clones, the cannon); a ball is registered once.
    void SubscribeNumboControllersEvents(NumboControllerBase* ball);
    void UnloadLevel();
    // Drops a ball from the list without destroying it (its object is already going).
    void ForgetNumboController(NumboControllerBase* ball);

    // Screen direction of the money of a grinder side (away from its edge).
    static Platform::Vector2 ScreenDirection(GrinderSide side);
    // Splash rotation (Euler degrees) of a grinder side.
    static Platform::Vector3 SplashEulerAngles(GrinderSide side);

    void OnDestroy() override;

private:
    void NumboController_AddMoney(NumboControllerBase* ball, float money, GrinderSide side);
    void NumboController_OnNumboDestroyed(NumboControllerBase* ball);
    void NumboController_SplashParticleSpawn(Platform::Color color, Platform::Vector3 position, GrinderSide side);
    void UnsubscribeBall(NumboControllerBase* ball);

    Platform::SceneObject* _choosenNumboControllerForm = nullptr;
    NumboDestructionParticleSystemPool* _numboDestructionParticleSystem = nullptr;
    Platform::Rect _safeRectConstraint;
    bool _fullReported = false;
};
