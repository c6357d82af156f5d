/*
 * Builds wormholes onto a map's objects and passes swallowed balls from the enter portal to an
 * exit. AddTo finds the named children, adds or reuses their components and fills in their
 * settings; Initialize then drops missing exits, subscribes to the enter portal and sets up both
 * ends. From there a ball arrives through the OnNumboEnteredPortal event, an exit is drawn, and
 * the ball joins that exit's queue. The exit count and the exit list must agree, as the draw uses
 * the first to index the second.
 */
#include "playfield/field/Wormhole.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {
// Looks at direct children alone and gives the first match, or null.
SceneObject* ChildNamed(const SceneObject& parent, const std::string& name) {
    for (const auto& child : parent.Children())
        if (child && child->Name() == name) return child.get();
    return nullptr;
}

// The enter portal's swirl while it is open: sparks drawn round its ring.
ParticleSystem* AddSwirl(SceneObject& entry, float radius) {
    SceneObject* object = SceneObject::Create("PortalEffect", &entry);
    object->GetTransform().SetLocalPosition({0.f, 0.f, 0.6f});
    auto* p = object->AddComponent<ParticleSystem>();
    p->Main.Duration = 1.f;
    p->Main.Looping = true;
    p->Main.StartLifetime = ParticleSystem::Range(0.4f, 0.7f);
    // The speed is negative and scales with the radius, so sparks born on the ring run towards its
    // centre. The fastest and longest-lived goes 1.5 * 0.7 = 1.05 radii, just about to the middle,
    // whatever the portal's size.
    p->Main.StartSpeed = ParticleSystem::Range(-1.5f * radius, -0.8f * radius); // inwards
    p->Main.StartSize = ParticleSystem::Range(0.15f, 0.3f);
    p->Main.StartColor = Color(0.7f, 0.45f, 1.f, 1.f);
    p->Main.MaxParticles = 40;
    // The portal starts the effect itself when its doors begin to open.
    p->Main.PlayOnAwake = false;
    p->Emission.RateOverTime = 30.f;
    p->Shape.Type = ParticleSystem::ShapeType::Circle;
    p->Shape.Radius = radius;
    p->Shape.RadiusThickness = 0.f;
    p->ColorOverLifetime.Enabled = true;
    p->SizeOverLifetime.Enabled = true;
    return p;
}

// An exit's puff while its cap is open: a spray along its throw (its local down).
ParticleSystem* AddSpray(SceneObject& exit, float radius, float cone) {
    SceneObject* object = SceneObject::Create("ExitEffect", &exit);
    auto* p = object->AddComponent<ParticleSystem>();
    p->Main.Duration = 0.5f;
    p->Main.Looping = true;
    p->Main.StartLifetime = ParticleSystem::Range(0.3f, 0.5f);
    p->Main.StartSpeed = ParticleSystem::Range(3.f, 6.f);
    p->Main.StartSize = ParticleSystem::Range(0.2f, 0.4f);
    p->Main.StartColor = Color(0.45f, 0.8f, 1.f, 1.f);
    // At 40 a second and at most 0.5 s of life about 20 are alive at once, so this cap does not
    // thin the spray.
    p->Main.MaxParticles = 30;
    p->Main.PlayOnAwake = false;
    p->Emission.RateOverTime = 40.f;
    p->Shape.Type = ParticleSystem::ShapeType::Cone;
    p->Shape.Radius = radius * 0.5f;
    // The shape takes the half angle, limited to 80 degrees: a cone of 60 gives 30, one of 200
    // gives 80 instead of 100.
    p->Shape.Angle = cone * 0.5f < 80.f ? cone * 0.5f : 80.f;
    p->Shape.Rotation = {90.f, 0.f, 0.f}; // the cone's +Z onto the exit's -Y
    p->ColorOverLifetime.Enabled = true;
    return p;
}
} // namespace

// The copied references still name the source's portals; remapping lets the clone work with its
// own.
void Wormhole::OnCloned(const CloneContext& context) {
    context.Remap(enterPortal);
    for (auto& exit : exitPortals) context.Remap(exit);
}

// Can be run again on the same map: components and effects already there are kept and their
// settings written anew. A description without a matching object is skipped, so the result can be
// shorter than the descriptions and must not be matched to them by position.
std::vector<Wormhole*> Wormhole::AddTo(SceneObject& mapRoot, const std::vector<WormholePoint>& descriptions) {
    std::vector<Wormhole*> holes;
    for (const WormholePoint& d : descriptions) {
        SceneObject* object = ChildNamed(mapRoot, "Wormhole_" + std::to_string(d.Index));
        if (object == nullptr) continue;
        Wormhole* hole = object->GetComponent<Wormhole>();
        if (hole == nullptr) hole = object->AddComponent<Wormhole>();
        // Emptied first, or a second run would list each exit twice and upset the even draw.
        hole->exitPortals.clear();
        if (SceneObject* entry = ChildNamed(*object, "Entry")) {
            WormholeEnterPortal* portal = entry->GetComponent<WormholeEnterPortal>();
            if (portal == nullptr) portal = entry->AddComponent<WormholeEnterPortal>();
            portal->leftDoor = Ref<SceneObject>(ChildNamed(*entry, "LeftDoor"));
            portal->rightDoor = Ref<SceneObject>(ChildNamed(*entry, "RightDoor"));
            portal->effectRange = d.CaptureRange;
            portal->doorXOffsetOnOpening = d.DoorOffset;
            if (portal->portalParticle.Get() == nullptr) portal->portalParticle = Ref<ParticleSystem>(AddSwirl(*entry, d.Radius));
            hole->enterPortal = Ref<WormholeEnterPortal>(portal);
        }
        for (size_t k = 0; k < d.Exits.size(); ++k) {
            // The name and the cone both go by k, while the list closes up over gaps: with Exit_1
            // missing, Exit_2 takes position 1 but still gets the cone of d.Exits[2].
            SceneObject* exitObject = ChildNamed(*object, "Exit_" + std::to_string(k));
            if (exitObject == nullptr) continue;
            WormholeExitPortal* exit = exitObject->GetComponent<WormholeExitPortal>();
            if (exit == nullptr) exit = exitObject->AddComponent<WormholeExitPortal>();
            exit->ventCapTransform = Ref<SceneObject>(ChildNamed(*exitObject, "VentCap"));
            exit->spawnPoint = Ref<SceneObject>(ChildNamed(*exitObject, "SpawnPoint"));
            exit->angle = d.Exits[k].Cone;
            if (exit->particleSystem.Get() == nullptr)
                exit->particleSystem = Ref<ParticleSystem>(AddSpray(*exitObject, d.Radius, d.Exits[k].Cone));
            hole->exitPortals.emplace_back(exit);
        }
        holes.push_back(hole);
    }
    return holes;
}

void Wormhole::Initialize() {
    _exitPortalsCount = 0;
    for (const auto& exit : exitPortals)
        if (exit.Get() != nullptr) ++_exitPortalsCount;
    WormholeEnterPortal* portal = enterPortal.Get();
    if (portal == nullptr || _exitPortalsCount == 0) {
        Log::Error("Wormhole " + Object().Name() + (portal == nullptr ? " has no enter portal" : " has no exit") +
                   "; it swallows nothing.");
        // A zero count makes the draw give -1, in case a ball is handed over all the same.
        _exitPortalsCount = 0;
        IsInitialized = false;
        return;
    }
    // Only the exits that are there count (and are drawn from).
    std::vector<Ref<WormholeExitPortal>> present;
    for (const auto& exit : exitPortals)
        if (exit.Get() != nullptr) present.push_back(exit);
    // The list now has no gaps and is as long as the count, so each drawn index names an exit that
    // was there at set-up.
    exitPortals = std::move(present);
    portal->Initialize();
    // Dropping an earlier subscription first keeps a repeated Initialize from delivering each ball
    // twice.
    portal->OnNumboEnteredPortal.Unsubscribe(this);
    portal->OnNumboEnteredPortal.Subscribe(
        this, [this](NumboControllerBase* ball, Vector3 scale) { EnterPortal_OnNumboEnteredPortal(ball, scale); });
    for (const auto& exit : exitPortals) exit->Initialize();
    IsInitialized = true;
}

int Wormhole::SelectRandomWormholeExitPortal() const {
    if (_exitPortalsCount <= 0) return -1;
    return Random::Range(0, _exitPortalsCount);
}

void Wormhole::EnterPortal_OnNumboEnteredPortal(NumboControllerBase* ball, const Vector3& scale) {
    if (ball == nullptr) return;
    const int drawn = SelectRandomWormholeExitPortal();
    // The list is public and can change after set-up, so the index is checked against its present
    // size as well.
    WormholeExitPortal* exit =
        drawn >= 0 && static_cast<size_t>(drawn) < exitPortals.size() ? exitPortals[static_cast<size_t>(drawn)].Get() : nullptr;
    // An exit gone since set-up: the next one that is still there.
    for (size_t i = 0; exit == nullptr && i < exitPortals.size(); ++i) exit = exitPortals[i].Get();
    // An exit that is not initialised never empties its queue, and a ball put there would stay
    // held and shrunk. Such a ball takes the release below instead.
    if (exit != nullptr && exit->IsInitialized) {
        exit->AssignToQueue(ball, scale);
        return;
    }
    const WormholeEnterPortal* portal = enterPortal.Get();
    // With no exit to use, the ball is let go at the enter portal with no push, which gives it
    // back its scale and its physics.
    WormholeExitPortal::ReleaseNumbo(*ball, scale, portal != nullptr ? portal->GetTransform().Position() : GetTransform().Position(),
                                     Vector3::Zero());
}

void Wormhole::OnDestroy() {
    // The handler captures a plain this, and the enter portal may live longer than this component.
    if (WormholeEnterPortal* portal = enterPortal.Get()) portal->OnNumboEnteredPortal.Unsubscribe(this);
}
