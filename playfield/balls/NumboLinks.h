#pragma once
// NumboLinks: what a numbered ball asks of the rest of the game: the bumper-hit feedback
// (haptic and sound), the amount text with the map's money symbol, the glyph material for
// a number, and the playfield pieces it touches (bumpers and their sockets, grinders, gift
// boxes, obstacles, bricks, plinko slots). Gathered here so the ball does not depend on how
// those are built. The game links playfield_balls_links (over GameManager and the playfield
// pieces); tests link their own stand-in.
#include <memory>
#include <string>

#include "core/maps/MapDescription.h"
#include "core/savedata/MathOperationType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Component;
class Material;
class SceneObject;
} // namespace Platform

class NumboControllerBase;

// A bumper found on a contact: its operation and number, its socket (none for a free bumper).
struct NumboBumperHit {
    Platform::Component* Bumper = nullptr;
    MathOperationType Operation = MathOperationType::None;
    float Number = 0.f;
    // The socket component (a SlotControllerBase in the game); none for a free bumper.
    Platform::Ref<Platform::Component> Slot;
};

// A grinder found on a contact and the edge it sits on.
struct NumboGrinderHit {
    Platform::Component* Grinder = nullptr;
    GrinderSide Side = GrinderSide::Bottom;
};

class NumboLinks {
public:
    // --- Game manager.
    // Light impact haptic, then the configured bumper sound, both for the Numbo stage.
    static void PlayBumperHitFeedback();
    // The amount text of a number with the map's money symbol shift (GameManager::KiloFormatNumber).
    static std::string KiloFormatNumber(float number);
    // The glyph material for a (non-negative) number; never null.
    static std::shared_ptr<Platform::Material> MaterialForNumber(int number);

    // --- Playfield pieces (each looks on the object or, where said, its parents).
    // BumperController on the object or a parent.
    static bool FindBumper(Platform::SceneObject& other, NumboBumperHit& hit);
    static void PlayBumperCollisionAnimation(Platform::Component& bumper);
    // The socket's bumper is destroyed (with its destroy effect).
    static void DestroySlotBumper(Platform::Component& slot);
    // Grinder on that very object.
    static bool FindGrinder(Platform::SceneObject& other, NumboGrinderHit& hit);
    static void GrindComplete(Platform::Component& grinder, NumboControllerBase& ball);
    // Gift box / obstacle / brick on the object or a parent: false when there is none.
    static bool HitGiftBox(Platform::SceneObject& other, NumboControllerBase& ball);
    static bool HitObstacle(Platform::SceneObject& other, const Platform::Vector3& contactPoint,
                            NumboControllerBase& ball);
    static bool HitBrick(Platform::SceneObject& other, int damage, const Platform::Vector3& contactPoint);
    // The multiplier of the plinko slot on the object or a parent: false when there is none.
    static bool FindPlinkoMultiplier(Platform::SceneObject& other, float& multiplier);
};
