/*
 * Strings a line between two control points, pushes balls that enter it and makes the line bulge
 * where they strike. OnStart builds the straight points, the bulge direction and the box trigger
 * once. _originalLinePoints keeps the straight rope, and _linePoints holds the shape being shown.
 * A hit starts a tween whose weight ApplyBulge turns into offsets from the straight points, and
 * ShowStraight clears them at the end. The tweens carry this object as their target, so OnDestroy
 * can find them.
 */
#include "playfield/showcase/rope/KnotfallRopeController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboController.h"
#include "playfield/showcase/rope/KnotfallRopeTrigger.h"

using namespace Platform;

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// A missing object counts as the world origin, so the callers need no null check of their own.
Vector3 PointOf(const Ref<SceneObject>& object) {
    const SceneObject* o = object.Get();
    return o != nullptr ? o->GetTransform().Position() : Vector3::Zero();
}
} // namespace

void KnotfallRopeController::OnCloned(const CloneContext& context) {
    context.Remap(lineRenderer);
    context.Remap(firstControlPoint);
    context.Remap(secondControlPoint);
    context.Remap(_boxTrigger);
}

float KnotfallRopeController::RopeLength() const {
    const Vector3 a = PointOf(firstControlPoint), b = PointOf(secondControlPoint);
    // Measured in the XY plane; a difference in z is left out. Points at (0, 0) and (3, 4) give 5.
    return std::hypot(b.x - a.x, b.y - a.y);
}

Vector3 KnotfallRopeController::ForceDirection() const {
    // Degrees run from +X toward +Y: 0 pushes right, 90 pushes up.
    const float radians = directionAngle * Pi / 180.f;
    return Vector3(std::cos(radians), std::sin(radians), 0.f);
}

Vector3 KnotfallRopeController::GetPositionOnRopeBasedOnFactor(float t) const {
    // Clamping would let NaN through, so a factor that is not finite becomes 0, the first control
    // point.
    const float clamped = std::isfinite(t) ? std::clamp(t, 0.f, 1.f) : 0.f;
    return Vector3::LerpUnclamped(PointOf(firstControlPoint), PointOf(secondControlPoint), clamped);
}

void KnotfallRopeController::StringTheRope() {
    if (resolution < MinResolution) {
        Log::Error("KnotfallRopeController resolution " + std::to_string(resolution) + " is below " +
                   std::to_string(MinResolution) + "; " + std::to_string(MinResolution) + " is used");
        resolution = MinResolution;
    }
    // At a resolution of 10 the points lie at 0, 0.1 and so on up to 0.8, then at 1, which leaves
    // a last gap of 0.2.
    const size_t n = static_cast<size_t>(resolution);
    _originalLinePoints.resize(n);
    const Vector3 first = PointOf(firstControlPoint), second = PointOf(secondControlPoint);
    _originalLinePoints[0] = first;
    _originalLinePoints[n - 1] = second;
    // Inner points at i / resolution of the way: the last segment is the longest.
    for (size_t i = 1; i + 1 < n; ++i)
        _originalLinePoints[i] =
            Vector3::LerpUnclamped(first, second, static_cast<float>(i) / static_cast<float>(resolution));
    // Both arrays must keep the same length, or ApplyBulge does nothing.
    _linePoints = _originalLinePoints;
    if (LineRenderer* line = lineRenderer.Get()) {
        // The points are world positions, so the line must not apply its own object's transform to
        // them.
        line->UseWorldSpace = true;
        line->SetPositions(_originalLinePoints);
    }
}

void KnotfallRopeController::GetStretchDirection() {
    const Vector3 a = PointOf(firstControlPoint), b = PointOf(secondControlPoint);
    Vector2 d(b.x - a.x, b.y - a.y);
    const float length = std::hypot(d.x, d.y);
    // Control points that coincide have no direction; the zero vector then leaves the rope without
    // a bulge instead of dividing by zero.
    d = length > 1e-5f ? Vector2(d.x / length, d.y / length) : Vector2(0.f, 0.f);
    // A quarter turn of the rope's direction: a rope along +X gives (0, -1). A push of (0, 1)
    // keeps that, while a push of (0, -1) flips it to (0, 1).
    Vector2 p(d.y, -d.x);
    const Vector3 push = ForceDirection();
    // The rope bulges against the push.
    if (p.x * push.x + p.y * push.y > 0.f) p = Vector2(-p.x, -p.y);
    const float pl = std::hypot(p.x, p.y);
    _stretchDirection = pl > 1e-5f ? Vector2(p.x / pl, p.y / pl) : Vector2(0.f, 0.f);
}

bool KnotfallRopeController::TryGetMaxWidthOfLineRenderer(float& width) const {
    const LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) {
        // The width is set on failure too, which lets GenerateBoxTriggerForRope ignore the result.
        width = 1.f;
        return false;
    }
    width = std::max(line->StartWidth(), line->EndWidth());
    return true;
}

void KnotfallRopeController::GenerateBoxTriggerForRope() {
    // The previous trigger goes first, so building again does not leave two of them on the rope.
    if (BoxCollider* old = _boxTrigger.Get()) old->Object().Destroy();
    SceneObject* child = SceneObject::Create("BoxTrigger", &Object());
    child->SetLayer(Object().Layer());
    Transform& t = child->GetTransform();
    t.SetPosition(GetPositionOnRopeBasedOnFactor(0.5f));
    // Turned about world Z to the second point as the first point's own axes see it.
    float degrees = 0.f;
    if (const SceneObject* first = firstControlPoint.Get()) {
        const Vector3 local = first->GetTransform().InverseTransformPoint(PointOf(secondControlPoint));
        if (std::hypot(local.x, local.y) > 1e-5f) degrees = std::atan2(local.y, local.x) * 180.f / Pi;
    }
    t.SetRotation(Quaternion::AngleAxis(degrees, Vector3::Forward()));
    auto* box = child->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(Vector3::Zero());
    float width = 1.f;
    TryGetMaxWidthOfLineRenderer(width);
    // A zero size is refused by the collider: the trigger keeps a sliver of length.
    box->SetSize(Vector3(std::max(RopeLength(), 1e-3f), std::max(width, 1e-3f), 1.f));
    child->AddComponent<KnotfallRopeTrigger>()->rope = Ref<KnotfallRopeController>(this);
    _boxTrigger = Ref<BoxCollider>(box);
}

int KnotfallRopeController::GetClosestLineRendererIndex(const Vector2& position, int firstIndex, int lastIndex) const {
    // A range of fewer than two points returns its first index without checking it against the
    // array.
    if (lastIndex - firstIndex + 1 < 2) return firstIndex;
    const int count = static_cast<int>(_originalLinePoints.size());
    int best = firstIndex;
    float bestSq = INFINITY;
    for (int i = std::max(firstIndex, 0); i <= lastIndex && i < count; ++i) {
        const Vector3& p = _originalLinePoints[static_cast<size_t>(i)];
        const float dx = p.x - position.x, dy = p.y - position.y;
        const float sq = dx * dx + dy * dy;
        // The strict comparison gives a tie to the lower index. If no distance compares as
        // smaller, as with a NaN position, firstIndex stands.
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    return best;
}

void KnotfallRopeController::ApplyBulge(float weight, int k) {
    const int n = static_cast<int>(_originalLinePoints.size());
    // At least one inner point is needed, and a rope not strung yet is skipped here.
    if (n < 3 || static_cast<int>(_linePoints.size()) != n) return;
    for (int i = 1; i <= n - 2; ++i) {
        float s;
        // s runs through half a sine wave. A negative k puts the peak in the middle; otherwise s
        // climbs to 0.5 at k and falls back to 0 at the last point. With 11 points and k = 4,
        // points 2 and 7 both get s = 0.25, about 0.71 of the weight, and point 4 gets all of it.
        if (k < 0) s = static_cast<float>(i) / static_cast<float>(n - 1);
        else if (i <= k) s = GenericUtilities::Remap(0.f, static_cast<float>(k), 0.f, 0.5f, static_cast<float>(i));
        else
            s = GenericUtilities::Remap(static_cast<float>(k), static_cast<float>(n - 1), 0.5f, 0.f,
                                        static_cast<float>(i));
        const float offset = std::sin(s * Pi) * weight;
        // Offsets start from the straight rope each time, so they replace the last step's bulge
        // instead of adding to it.
        const Vector3& straight = _originalLinePoints[static_cast<size_t>(i)];
        _linePoints[static_cast<size_t>(i)] = Vector3(straight.x + _stretchDirection.x * offset,
                                                       straight.y + _stretchDirection.y * offset, straight.z);
    }
    // The ends are never sent, which keeps the rope fixed at its control points.
    if (LineRenderer* line = lineRenderer.Get())
        for (int i = 1; i <= n - 2; ++i) line->SetPosition(i, _linePoints[static_cast<size_t>(i)]);
}

void KnotfallRopeController::ShowStraight() {
    _weight = 0.f;
    _linePoints = _originalLinePoints;
    if (LineRenderer* line = lineRenderer.Get())
        for (int i = 0; i < static_cast<int>(_linePoints.size()); ++i) line->SetPosition(i, _linePoints[static_cast<size_t>(i)]);
}

void KnotfallRopeController::CollisionAccurateAnimation(const Vector2& position) {
    // The strike stays FirstStrikeIndex points away from both ends. If that were 2 with a
    // resolution of 10, the peak could fall on points 2 to 7.
    const int k = GetClosestLineRendererIndex(position, FirstStrikeIndex, resolution - 1 - FirstStrikeIndex);
    Tweens::To([] { return 0.f; },
               [this, k](float w) {
                   _weight = w;
                   ApplyBulge(w, k);
               },
               AnimationWeight, AnimationDuration)
        .SetEase(Ease::InOutSine)
        .SetTarget(this)
        .OnComplete([this] { ShowStraight(); });
}

// The bulge without a strike point: -1 selects the symmetric shape. IsAnimating covers this
// animation only; a ball's hit does not set it.
void KnotfallRopeController::StartAnimating() {
    IsAnimating = true;
    Tweens::To([] { return 0.f; },
               [this](float w) {
                   _weight = w;
                   ApplyBulge(w, -1);
               },
               AnimationWeight, AnimationDuration)
        .SetEase(Ease::InOutSine)
        .SetTarget(this)
        .OnComplete([this] {
            // The tween ends at its full weight, so this call is what takes the bulge away.
            ShowStraight();
            IsAnimating = false;
        });
}

void KnotfallRopeController::OnStart() {
    // The build runs once. The bulge direction is stored then, while ForceDirection follows
    // directionAngle live, so a later change of angle needs GetStretchDirection again.
    if (_built) return;
    _built = true;
    StringTheRope();
    GetStretchDirection();
    GenerateBoxTriggerForRope();
}

void KnotfallRopeController::OnTriggerEnter(Collider& other) {
    NumboController* ball = other.GetComponentInParent<NumboController>();
    if (ball == nullptr) return;
    if (enableInstantForceChange)
        if (Rigidbody* body = ball->numboRigidBody.Get()) body->SetVelocity(Vector3::Zero());
    // With enableInstantForceChange the velocity was zeroed just before, so the ball leaves with
    // this push alone; otherwise the push adds to its incoming motion.
    ball->ApplyForce(force, ForceDirection(), forceMode);
    // The entering collider's own position picks the strike point, not a computed contact point.
    const Vector3 at = other.GetTransform().Position();
    CollisionAccurateAnimation(Vector2(at.x, at.y));
}

// The tween callbacks hold a plain pointer to this object, so they must not run after it is gone.
// A new tween here needs SetTarget(this) to be covered.
void KnotfallRopeController::OnDestroy() { Tweens::KillTarget(static_cast<const void*>(this)); }
