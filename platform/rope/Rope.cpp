/*
 * Simulates a rope as a row of particles and draws each unbroken run as a line. Build lays out the
 * particles and rest lengths; each physics step then moves the particles, restores segment
 * lengths, resolves collisions, applies the drag and finally looks for tears. Velocity is not
 * stored: it is the difference between _positions and _previous, so code that moves a particle
 * decides its speed by what it writes to the second. Segment s joins particles s and s + 1, and
 * the per-segment arrays are one shorter than the per-particle ones. Tears only mark the pieces as
 * dirty, and the next late frame regroups and draws them.
 */
#include "platform/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/RopeCollider.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
// Written so that NaN, infinity, zero and negative values all fail.
bool IsUsable(float v) { return std::isfinite(v) && v > 0.f; }
} // namespace

// Members not listed keep their defaults: the copy holds no drag, no lines, no piece lists and no
// OnTorn subscribers. A new setting must be added here or copies will lose it.
Rope::Rope(const Rope& other)
    : Component(other), Damping(other.Damping), Iterations(other.Iterations), ParticleRadius(other.ParticleRadius),
      ParticleMass(other.ParticleMass), Gravity(other.Gravity), LineWidth(other.LineWidth),
      LineColor(other.LineColor), _positions(other._positions), _previous(other._previous), _pinned(other._pinned),
      _restLengths(other._restLengths), _intact(other._intact), _tornCount(other._tornCount),
      _tearingEnabled(other._tearingEnabled), _tearResistance(other._tearResistance),
      _stretchingScale(other._stretchingScale), _planeZ(other._planeZ) {}

void Rope::OnCloned(const CloneContext&) {
    // The copy's lines are its own, made at its first draw.
    _lines.clear();
    // The piece lists were not copied, so they have to be worked out from the copied _intact
    // flags.
    _piecesDirty = true;
}

void Rope::Build(const Vector3& start, const Vector3& end, int particleCount, float slack) {
    if (particleCount < MinParticleCount || particleCount > MaxParticleCount) {
        Log::Error("Rope particle count " + std::to_string(particleCount) + " is outside " +
                   std::to_string(MinParticleCount) + " .. " + std::to_string(MaxParticleCount) + "; clamped");
        particleCount = std::clamp(particleCount, MinParticleCount, MaxParticleCount);
    }
    const size_t n = static_cast<size_t>(particleCount);
    _positions.resize(n);
    _previous.resize(n);
    _pinned.assign(n, 0);
    // The clamp above guarantees at least two particles, so there is at least one segment and the
    // division by n - 1 is valid.
    _restLengths.assign(n - 1, 0.f);
    _intact.assign(n - 1, 1);
    _planeZ = start.z;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Vector3 p = Vector3::LerpUnclamped(start, end, t);
        // Flattened before the rest lengths are measured, so a different z in end adds nothing to
        // them.
        p.z = _planeZ;
        _positions[i] = p;
        // Equal current and previous positions mean no velocity, so the rope starts at rest.
        _previous[i] = p;
    }
    if (!IsUsable(slack)) {
        Log::Error("Rope slack must be above 0; 1 is used");
        slack = 1.f;
    }
    // Four particles from x = 0 to x = 3 are 1 apart; slack 1.1 gives each segment a rest length
    // of 1.1.
    for (size_t i = 0; i + 1 < n; ++i) _restLengths[i] = Vector3::Distance(_positions[i], _positions[i + 1]) * slack;
    _tornCount = 0;
    // An index held from an earlier layout may not exist in the new one.
    _dragIndex = -1;
    _piecesDirty = true;
}

void Rope::SetTearResistanceMultiplier(float multiplier) {
    if (!IsUsable(multiplier)) {
        Log::Error("Rope tear resistance multiplier must be above 0; kept " + std::to_string(_tearResistance));
        return;
    }
    _tearResistance = multiplier;
}

void Rope::SetStretchingScale(float scale) {
    if (!IsUsable(scale)) {
        Log::Error("Rope stretching scale must be above 0; kept " + std::to_string(_stretchingScale));
        return;
    }
    _stretchingScale = scale;
}

Vector3 Rope::ParticlePosition(int index) const {
    if (index < 0 || index >= ParticleCount()) return Vector3::Zero();
    return _positions[static_cast<size_t>(index)];
}

void Rope::SetParticlePosition(int index, const Vector3& p) {
    if (index < 0 || index >= ParticleCount()) return;
    Vector3 q = p;
    q.z = _planeZ;
    _positions[static_cast<size_t>(index)] = q;
    // Moving both positions keeps the jump from being read as velocity in the next step.
    _previous[static_cast<size_t>(index)] = q;
}

bool Rope::IsPinned(int index) const {
    return index >= 0 && index < ParticleCount() && _pinned[static_cast<size_t>(index)] != 0;
}

void Rope::SetPinned(int index, bool pinned) {
    if (index < 0 || index >= ParticleCount()) return;
    _pinned[static_cast<size_t>(index)] = pinned ? 1 : 0;
}

// Compares squared distances, which avoids a square root. A particle exactly at maxDistance
// counts, and of two equally near ones the higher index wins.
int Rope::ClosestParticle(const Vector3& point, float maxDistance) const {
    int best = -1;
    float bestSq = maxDistance * maxDistance;
    for (int i = 0; i < ParticleCount(); ++i) {
        const Vector3& p = _positions[static_cast<size_t>(i)];
        const float dx = p.x - point.x, dy = p.y - point.y;
        const float sq = dx * dx + dy * dy;
        if (sq <= bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    return best;
}

float Rope::RestLength(int segment) const {
    if (segment < 0 || segment >= SegmentCount()) return 0.f;
    return _restLengths[static_cast<size_t>(segment)];
}

bool Rope::IsSegmentIntact(int segment) const {
    return segment >= 0 && segment < SegmentCount() && _intact[static_cast<size_t>(segment)] != 0;
}

// An index out of range ends the drag. A stiffness that is not finite becomes 0, which holds the
// particle without pulling it.
void Rope::SetDragTarget(int index, const Vector3& target, float stiffness) {
    if (index < 0 || index >= ParticleCount()) {
        _dragIndex = -1;
        return;
    }
    _dragIndex = index;
    _dragTarget = target;
    _dragTarget.z = _planeZ;
    _dragStiffness = std::isfinite(stiffness) ? std::clamp(stiffness, 0.f, 1.f) : 0.f;
}

void Rope::Step(float dt) {
    // The negated comparison also turns away a NaN dt, which would otherwise spread to every
    // particle.
    if (_positions.empty() || !(dt > 0.f) || !std::isfinite(dt)) return;
    const float damping = std::clamp(Damping, 0.f, 1.f);
    // Positions are advanced directly, so acceleration is scaled by dt squared: at 0.02 s, gravity
    // of -9.81 adds about -0.0039 per step.
    const Vector3 accel = Gravity * (dt * dt);
    for (size_t i = 0; i < _positions.size(); ++i) {
        if (_pinned[i] != 0) {
            // Keeps a pinned particle free of velocity, so it does not shoot off when unpinned
            // after being moved.
            _previous[i] = _positions[i];
            continue;
        }
        const Vector3 p = _positions[i];
        Vector3 next = p + (p - _previous[i]) * damping + accel;
        next.z = _planeZ;
        _previous[i] = p;
        _positions[i] = next;
    }
    SolveConstraints();
    // Run after the constraints, which could otherwise pull particles back into a collider.
    SolveCollisions(dt);
    // The spring acts after the constraints, so a strong pull stretches the segments
    // next to the held particle (and tears them when tearing is on).
    if (_dragIndex >= 0 && _dragIndex < ParticleCount() && _pinned[static_cast<size_t>(_dragIndex)] == 0) {
        Vector3& p = _positions[static_cast<size_t>(_dragIndex)];
        p = Vector3::LerpUnclamped(p, _dragTarget, _dragStiffness);
        p.z = _planeZ;
    }
    CheckTearing();
}

// Corrects segments one after another in place, so each sees the moves of those before it. One
// pass disturbs neighbours already corrected; further passes even this out and make the rope
// stiffer.
void Rope::SolveConstraints() {
    const int passes = std::max(1, Iterations);
    const size_t segments = _restLengths.size();
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t s = 0; s < segments; ++s) {
            if (_intact[s] == 0) continue;
            Vector3& a = _positions[s];
            Vector3& b = _positions[s + 1];
            const bool pinA = _pinned[s] != 0, pinB = _pinned[s + 1] != 0;
            if (pinA && pinB) continue;
            const Vector3 delta = b - a;
            const float length = delta.Magnitude();
            // Two particles at the same point give no direction to push in, and the division below
            // would be by zero.
            if (length <= 1e-6f) continue;
            const float rest = _restLengths[s] * _stretchingScale;
            // The share of delta that is too long, negative when the segment is too short. At
            // length 1.2 and rest 1 it is 0.2 long: each free end moves 0.1, or one end moves the
            // full 0.2 if the other is pinned.
            const Vector3 correction = delta * ((length - rest) / length);
            if (pinA) b = b - correction;
            else if (pinB) a = a + correction;
            else {
                a = a + correction * 0.5f;
                b = b - correction * 0.5f;
            }
        }
    }
}

void Rope::SolveCollisions(float dt) {
    const std::vector<RopeCollider*>& colliders = RopeCollider::Active();
    if (colliders.empty()) return;
    // Colliders are handled one at a time, so a later one works on positions an earlier one may
    // have changed. Prepare comes before the particles and ApplyPush once after them.
    for (RopeCollider* collider : colliders) {
        if (collider == nullptr || !collider->Prepare()) continue;
        for (size_t i = 0; i < _positions.size(); ++i) {
            if (_pinned[i] != 0) continue;
            collider->Resolve(_positions[i], ParticleRadius);
        }
        collider->ApplyPush(ParticleMass, dt);
    }
}

void Rope::CheckTearing() {
    if (!_tearingEnabled) return;
    // The multiplier is in thousandths: 650 gives 1.65, so a segment with rest length 0.2 tears
    // once it is longer than 0.33.
    const float limit = 1.f + _tearResistance * 0.001f;
    for (size_t s = 0; s < _restLengths.size(); ++s) {
        if (_intact[s] == 0) continue;
        const float rest = _restLengths[s] * _stretchingScale;
        // A rope built with both ends at one point has zero rest lengths, and without this check
        // the slightest movement would tear it.
        if (rest <= 0.f) continue;
        const float length = Vector3::Distance(_positions[s], _positions[s + 1]);
        if (length > rest * limit) {
            _intact[s] = 0;
            ++_tornCount;
            _piecesDirty = true;
            if (_dragIndex >= 0) {
                // The held particle is let go once the rope breaks beside it.
                if (static_cast<size_t>(_dragIndex) == s || static_cast<size_t>(_dragIndex) == s + 1) _dragIndex = -1;
            }
            // Raised after the flag, the count and the drag are updated, so a subscriber sees this
            // segment as torn. Several segments can tear in one step, each with its own call.
            if (OnTorn.HasSubscribers()) OnTorn.Raise(static_cast<int>(s));
        }
    }
}

// Walks the segments and closes a piece at each torn one. With 6 particles and segment 2 torn, the
// pieces are 0..2 and 3..5. A particle torn off on both sides has no segment left and forms no
// piece. PieceCount gives the result of the latest run.
void Rope::RebuildPieces() {
    _pieceStarts.clear();
    _pieceEnds.clear();
    const int n = ParticleCount();
    int start = 0;
    for (int s = 0; s < SegmentCount(); ++s) {
        if (_intact[static_cast<size_t>(s)] != 0) continue;
        if (s > start) {
            _pieceStarts.push_back(start);
            _pieceEnds.push_back(s);
        }
        start = s + 1;
    }
    if (n - 1 > start) {
        _pieceStarts.push_back(start);
        _pieceEnds.push_back(n - 1);
    }
    _pieceCount = static_cast<int>(_pieceStarts.size());
    _piecesDirty = false;
}

void Rope::DrawLines() {
    if (_piecesDirty) RebuildPieces();
    // One line per piece; spare lines are hidden.
    while (static_cast<int>(_lines.size()) < _pieceCount) {
        // Lines are added only when there are more pieces than ever before, and are kept for
        // reuse. Width and colour are read from the rope at this moment.
        SceneObject* child = SceneObject::Create("RopeLine", &Object());
        child->SetLayer(Object().Layer());
        auto* line = child->AddComponent<LineRenderer>();
        line->SetWidth(LineWidth);
        line->SetColor(LineColor);
        _lines.emplace_back(line);
    }
    for (size_t i = 0; i < _lines.size(); ++i) {
        LineRenderer* line = _lines[i].Get();
        // A missing line keeps its slot, so the index of a line still matches the index of its
        // piece.
        if (line == nullptr) continue;
        const bool used = static_cast<int>(i) < _pieceCount;
        // Switched only on a real change, which spares the scene object a needless call every
        // frame.
        if (line->Object().ActiveSelf() != used) line->Object().SetActive(used);
        if (!used) continue;
        const int first = _pieceStarts[i], last = _pieceEnds[i];
        const int count = last - first + 1;
        if (line->PositionCount() != count) line->SetPositionCount(count);
        for (int k = 0; k < count; ++k) line->SetPosition(k, _positions[static_cast<size_t>(first + k)]);
    }
}

void Rope::OnCreate() { _piecesDirty = true; }

// Simulation follows the physics step and drawing the late frame, so however many steps fall in
// one frame, the lines are updated once.
void Rope::OnPhysicsStep() { Step(Time::Delta()); }

void Rope::OnLateFrame() { DrawLines(); }

void Rope::OnDestroy() {
    OnTorn.Clear();
    // Drops the references only; nothing here destroys the child objects that carry the lines.
    _lines.clear();
}

} // namespace Platform
