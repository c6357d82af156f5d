#pragma once
// BonusLevelNumboManager: the rules component of a bonus map. It connects the path drawer and
// the player's number object to the map's number, operation and final objects, judges every
// object the player's number touches (absorb a number that is not larger, apply an operation,
// send the player back from a larger number, end the map at the final object), colours the
// number objects red or green against the player's number, plays the success splash and the
// feedback, and restores every touched object after a send-back. It lives under the bonus map
// and goes away with it.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/bonus/BonusLevelNumboControllerBase.h"

namespace Platform {
class Collider;
class SceneObject;
class Transform;
} // namespace Platform

class GameplayController;
class OperationNumboController;

namespace Kaltro::Tallix::BonusLevel {
class DrawController;
class InGameNumboController;
class LastNumboController;
class MainPlayerController;
} // namespace Kaltro::Tallix::BonusLevel

class BonusLevelNumboManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BonusLevelNumboManager)

    using BaseController = Kaltro::Tallix::BonusLevel::BonusLevelNumboControllerBase;
    using MaterialList = Kaltro::Tallix::BonusLevel::MaterialArray;

    // --- Set in the scene.
    Platform::Ref<Kaltro::Tallix::BonusLevel::DrawController> drawController;
    Platform::Ref<Kaltro::Tallix::BonusLevel::MainPlayerController> mainPlayerController;
    // Every number, operation and final object of the map; during play the live list (an
    // object leaves it the moment it is touched; only listed objects are judged or coloured).
    std::vector<Platform::Ref<BaseController>> baseNumboControllers;
    // Template of the success splash (an object with a particle effect); none: no splash.
    const Platform::SceneObject* splashParticleTemplate = nullptr;
    // The map's end (GameplayController::FinishGameplay); none: the scene's controller.
    Platform::Ref<GameplayController> gameplayController;

    bool IsInitialized = false;

    // The player's current number (0 without a player object); once the final object has
    // ended the map, the number it had there.
    int MainPlayerNumber() const;
    // The full set of objects taken at initialisation (restores come from it).
    const std::vector<Platform::Ref<BaseController>>& BaseNumboControllersCopy() const {
        return _baseNumboControllersCopy;
    }
    // True once the final object has ended the map: every later contact is ignored.
    bool IsFinished() const { return _isFinished; }

    // Once per map: drawer, player and objects initialised, the five handlers subscribed and
    // the objects coloured for the player's start number. A second call does nothing.
    void Initialize(const MaterialList& additionMaterials, const MaterialList& multiplicationMaterials,
                    const MaterialList& bumperBaseMaterials);
    // Unsubscribes the five handlers.
    void Unload();

    // --- Handlers.
    void DrawCompleted();
    void PlayerNumberUpdated(int playerNumber);
    void PlayerMovementStarted();
    void PlayerMovementEnded(bool isBackToStart);
    void PlayerBumpedIntoSomething(Platform::Collider& collider);

    // --- Steps of the rules.
    void CompareWithInGameNumbo(Kaltro::Tallix::BonusLevel::InGameNumboController& numbo);
    void HandleOperationWith(OperationNumboController& operation);
    void CreateSplashParticle(Platform::Transform& particleTransform, bool success);
    void PlaySoundAndVibrate(bool success);

    // The splash objects made so far that still live (each removes itself once played).
    int LiveSplashCount() const;

protected:
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    bool IsLive(const BaseController* controller) const;
    void RemoveFromLive(const BaseController* controller);
    void FinishWith(Kaltro::Tallix::BonusLevel::LastNumboController& last);

    std::vector<Platform::Ref<BaseController>> _baseNumboControllersCopy;
    std::vector<Platform::Ref<Platform::SceneObject>> _splashes;
    bool _isFinished = false;
    int _finishNumber = 0; // the player's number when the final object ended the map
    bool _subscribed = false;
};
