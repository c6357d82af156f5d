#pragma once
// Rope: a rope of particles joined by distance constraints, simulated position-based on
// the fixed physics step (Verlet integration, a few constraint passes, then collisions with
// every enabled RopeCollider). Particles can be pinned (a hanging rope has pinned ends).
// The stretching scale multiplies every segment's rest length (below 1 the rope pulls taut,
// above 1 it sags). With tearing on, a segment tears once it is stretched beyond
// TearResistanceMultiplier thousandths of its rest length (650: 65 % longer than at rest);
// a torn rope falls apart into pieces, each drawn by a line of its own (children of the
// rope's object). Particles stay in the rope's X-Y plane. Nothing is allocated per step.
#include <cstdint>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class LineRenderer;
class RopeCollider;

class Rope : public Component {
public:
    PLATFORM_CLONEABLE(Rope)

    static constexpr int MinParticleCount = 2;
    static constexpr int MaxParticleCount = 512;
    static constexpr float DefaultTearResistanceMultiplier = 650.f;

    Rope() = default;
    // Copies the settings and the particles; the copy draws with lines of its own.
    Rope(const Rope& other);

    // Lays particleCount particles (2 .. 512; others are clamped with an error line) evenly
    // from start to end, at rest; the rest length of a segment is its length now times slack
    // (above 1: a rope longer than the span, which sags when its ends are pinned). Pins none.
    void Build(const Vector3& start, const Vector3& end, int particleCount, float slack = 1.f);

    // --- Settings.
    bool TearingEnabled() const { return _tearingEnabled; }
    void SetTearingEnabled(bool enabled) { _tearingEnabled = enabled; }
    float TearResistanceMultiplier() const { return _tearResistance; }
    // Above 0 and finite, else an error line and no change.
    void SetTearResistanceMultiplier(float multiplier);
    float StretchingScale() const { return _stretchingScale; }
    // Above 0 and finite, else an error line and no change.
    void SetStretchingScale(float scale);
    // How much velocity a particle keeps each step (0..1).
    float Damping = 0.99f;
    // Constraint passes per step (at least 1).
    int Iterations = 12;
    // Collision radius of a particle.
    float ParticleRadius = 0.08f;
    // Mass of a particle (pushes on bodies in proportion).
    float ParticleMass = 0.05f;
    Vector3 Gravity{0.f, -9.81f, 0.f};
    // The drawn line.
    float LineWidth = 0.1f;
    Color LineColor = Color(0.85f, 0.62f, 0.35f, 1.f);

    // --- Particles.
    int ParticleCount() const { return static_cast<int>(_positions.size()); }
    Vector3 ParticlePosition(int index) const;           // zero out of range
    void SetParticlePosition(int index, const Vector3& p); // teleports (no velocity); ignored out of range
    bool IsPinned(int index) const;
    void SetPinned(int index, bool pinned);               // ignored out of range
    // Index of the particle nearest to point in X-Y within maxDistance, else -1.
    int ClosestParticle(const Vector3& point, float maxDistance) const;
    float RestLength(int segment) const;                  // before the stretching scale; 0 out of range

    // --- Tearing.
    int SegmentCount() const { return static_cast<int>(_intact.size()); }
    bool IsSegmentIntact(int segment) const;
    int TornSegmentCount() const { return _tornCount; }
    // Runs of intact segments (a rope never torn is one piece).
    int PieceCount() const { return _pieceCount; }
    // Raised with the segment index each time a segment tears.
    Event<int> OnTorn;

    // --- Dragging: one particle pulled towards a target by a spring each step (0..1 of the
    // way per step at stiffness 1). A pinned particle is not dragged.
    void SetDragTarget(int index, const Vector3& target, float stiffness);
    void ClearDragTarget() { _dragIndex = -1; }
    int DraggedParticle() const { return _dragIndex; }

    // One simulation step of dt seconds (the physics step calls it).
    void Step(float dt);

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const CloneContext& context) override;

private:
    void SolveConstraints();
    void SolveCollisions(float dt);
    void CheckTearing();
    void RebuildPieces();
    void DrawLines();

    std::vector<Vector3> _positions;
    std::vector<Vector3> _previous;
    std::vector<uint8_t> _pinned;
    std::vector<float> _restLengths;  // per segment
    std::vector<uint8_t> _intact;     // per segment
    std::vector<Ref<LineRenderer>> _lines; // one per piece
    std::vector<int> _pieceStarts;    // first particle of each piece
    std::vector<int> _pieceEnds;      // last particle of each piece
    int _pieceCount = 0;
    int _tornCount = 0;
    bool _piecesDirty = true;
    bool _tearingEnabled = false;
    float _tearResistance = DefaultTearResistanceMultiplier;
    float _stretchingScale = 1.f;
    float _planeZ = 0.f;
    int _dragIndex = -1;
    Vector3 _dragTarget;
    float _dragStiffness = 0.f;
};

} // namespace Platform
