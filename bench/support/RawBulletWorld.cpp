/*
 * Runs balls, static pieces and grinders in one Bullet world, telling them apart by user index. A
 * ball's index is its place in _balls, and _spots and _grinds run parallel to that vector, so one
 * number finds its body, its return spot and its grind state. Each Step leaves contact manifolds
 * in the dispatcher; Grind reads them to catch balls, then moves the caught ones itself until they
 * are done. Recycle passes over those balls, and both hand a ball back through Respawn.
 */
#include "bench/support/RawBulletWorld.h"

#include <cmath>

#include "platform/tween/Ease.h"

RawBulletWorld::RawBulletWorld(float gravity) {
    // The pool sizes must be in _info before the configuration is made, as it creates its pools
    // from them.
    _info.m_defaultMaxPersistentManifoldPoolSize = 8192;
    _info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
    _config = std::make_unique<btDefaultCollisionConfiguration>(_info);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->setGravity(btVector3(0, gravity, 0));
    // Bullet now refreshes bounds only for active bodies, which leaves out the statics. A static
    // moved after it was added would keep its old bounds.
    _world->setForceUpdateAllAabbs(false);
}

// The bodies are destroyed before _world, because they are declared after it, so they must leave
// the world first; its own destructor would otherwise walk freed bodies.
RawBulletWorld::~RawBulletWorld() {
    for (auto& b : _balls) _world->removeRigidBody(b.get());
    for (auto& s : _statics) _world->removeRigidBody(s.get());
}

// Mass 0 makes the body static. The body doesn't own its shape, so the shape has to stay in
// _shapes as long as the body lives.
void RawBulletWorld::AddStatic(btCollisionShape* shape, const btTransform& at) {
    btRigidBody::btRigidBodyConstructionInfo ci(0.f, nullptr, shape);
    ci.m_startWorldTransform = at;
    ci.m_restitution = _staticBounce;
    ci.m_friction = _staticFriction;
    _statics.push_back(std::make_unique<btRigidBody>(ci));
    _world->addRigidBody(_statics.back().get());
}

// With a bounce of 0.3 each side carries about 0.548, and the product is 0.3 again. AddStatic
// copies these values into each new body, so a later call doesn't change statics already added.
void RawBulletWorld::SetSurface(float bounce, float friction) {
    _staticBounce = std::sqrt(bounce);
    _staticFriction = std::sqrt(friction);
}

void RawBulletWorld::AddStaticBox(const btVector3& halfExtents, const btTransform& at) {
    _shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
    AddStatic(_shapes.back().get(), at);
}

void RawBulletWorld::AddStaticSphere(float radius, const btVector3& at) {
    _shapes.push_back(std::make_unique<btSphereShape>(radius));
    btTransform t;
    t.setIdentity();
    t.setOrigin(at);
    AddStatic(_shapes.back().get(), t);
}

void RawBulletWorld::AddGrinderBox(const btVector3& halfExtents, const btTransform& at, const btVector3& travel,
                                   float seconds) {
    AddStaticBox(halfExtents, at);
    // The first grinder gets -2 and the second -3, since -1 is Bullet's default for a body without
    // an index. This must run before the push_back below, while the size is still the new piece's
    // place.
    _statics.back()->setUserIndex(-2 - static_cast<int>(_grinders.size()));
    _grinders.push_back(GrinderPiece{travel, seconds});
}

// All balls of one call share a single sphere shape. The callbacks get an index that starts at 0
// in each call, while the user index goes on from the balls already there.
void RawBulletWorld::AddBalls(int count, const BallSettings& settings, const std::function<btVector3(int)>& start,
                              const std::function<btVector3(int)>& respawn) {
    _shapes.push_back(std::make_unique<btSphereShape>(settings.Radius));
    btCollisionShape* shape = _shapes.back().get();
    btVector3 inertia;
    shape->calculateLocalInertia(1.f, inertia);
    // Kept for Grind, which takes a ball's mass away and needs the inertia to give it back.
    _ballInertia = inertia;
    for (int i = 0; i < count; ++i) {
        const btVector3 at = start(i);
        btRigidBody::btRigidBodyConstructionInfo ci(1.f, nullptr, shape, inertia);
        ci.m_startWorldTransform.setIdentity();
        ci.m_startWorldTransform.setOrigin(at);
        ci.m_restitution = std::sqrt(settings.Bounce);
        ci.m_friction = std::sqrt(settings.Friction);
        ci.m_linearDamping = settings.LinearDamping;
        ci.m_angularDamping = 0.f;
        _balls.push_back(std::make_unique<btRigidBody>(ci));
        _spots.push_back(respawn(i));
        _grinds.emplace_back();
        btRigidBody* b = _balls.back().get();
        b->setUserIndex(static_cast<int>(_balls.size() - 1));
        b->setLinearFactor(btVector3(1, 1, 0));
        b->setAngularFactor(btVector3(0, 0, 0));
        if (settings.Continuous) {
            // For a radius of 0.2 the sweep starts once a ball moves more than 0.1 in one step,
            // which is 6 units a second at 60 steps a second.
            b->setCcdMotionThreshold(settings.Radius * 0.5f);
            b->setCcdSweptSphereRadius(settings.Radius * 0.8f);
        }
        _world->addRigidBody(b);
    }
}

void RawBulletWorld::Step(float step, int count) {
    // With 0 as the maximum of substeps Bullet advances by exactly the given time, without
    // collecting remainders or interpolating.
    for (int i = 0; i < count; ++i) _world->stepSimulation(step, 0, step);
}

void RawBulletWorld::Respawn(size_t ball) {
    btRigidBody* b = _balls[ball].get();
    btTransform t;
    t.setIdentity();
    t.setOrigin(_spots[ball]);
    b->setCenterOfMassTransform(t);
    b->setLinearVelocity(btVector3(0, 0, 0));
    // A ball that fell asleep would otherwise hang at its spot, as Bullet doesn't move sleeping
    // bodies.
    b->activate(true);
}

int RawBulletWorld::Recycle(float xMin, float yMin, float xMax, float yMax) {
    int moved = 0;
    for (size_t i = 0; i < _balls.size(); ++i) {
        if (_grinds[i].Elapsed >= 0.f) continue;
        const btVector3& p = _balls[i]->getWorldTransform().getOrigin();
        // The edges count as inside. A position that is not a number fails these comparisons, so
        // such a ball goes back too.
        if (p.x() >= xMin && p.x() <= xMax && p.y() >= yMin && p.y() <= yMax) continue;
        Respawn(i);
        ++moved;
    }
    return moved;
}

int RawBulletWorld::Grind(float seconds) {
    if (_grinders.empty()) return 0;
    // A grinder's user index is -2 - its place, a ball's its own place, a plain piece's -1.
    const auto grinderOf = [this](const btCollisionObject* o) {
        // Index -3 gives place 1; a plain piece's -1 gives -1 and ball 4 gives -6, both refused
        // below.
        const int index = -2 - o->getUserIndex();
        return index >= 0 && static_cast<size_t>(index) < _grinders.size() ? index : -1;
    };
    const auto ballOf = [this](const btCollisionObject* o) {
        const int index = o->getUserIndex();
        // The pointer check refuses a body added through World() whose user index happens to fall
        // in the balls' range.
        return index >= 0 && static_cast<size_t>(index) < _balls.size() && _balls[static_cast<size_t>(index)].get() == o ? index : -1;
    };
    // New touches: as the game's ball, made kinematic where it stands.
    for (int m = 0; m < _dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(m);
        // A manifold can exist while only the bounds overlap, so one without contact points is no
        // touch.
        if (manifold->getNumContacts() == 0) continue;
        int grinder = grinderOf(manifold->getBody0());
        int ball = ballOf(manifold->getBody1());
        // Either body of the pair may be the grinder, so the other order is tried as well.
        if (grinder < 0) {
            grinder = grinderOf(manifold->getBody1());
            ball = ballOf(manifold->getBody0());
        }
        if (grinder < 0 || ball < 0 || _grinds[static_cast<size_t>(ball)].Elapsed >= 0.f) continue;
        btRigidBody& b = *_balls[static_cast<size_t>(ball)];
        GrindState& g = _grinds[static_cast<size_t>(ball)];
        g.Elapsed = 0.f;
        g.By = static_cast<size_t>(grinder);
        g.Start = b.getWorldTransform().getOrigin();
        b.setMassProps(0.f, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic ball must stay active, or its bounds would stop following it (see the
        // constructor).
        b.forceActivationState(DISABLE_DEACTIVATION);
    }
    int done = 0;
    for (size_t i = 0; i < _balls.size(); ++i) {
        GrindState& g = _grinds[i];
        if (g.Elapsed < 0.f) continue;
        btRigidBody& b = *_balls[i];
        g.Elapsed += seconds;
        const GrinderPiece& by = _grinders[g.By];
        // A grinder with Seconds of 0 finishes its balls in the call that caught them, so the
        // division below never sees 0.
        if (g.Elapsed < by.Seconds) {
            const float move = Platform::Easing::Evaluate(Platform::Ease::InOutBounce, g.Elapsed / by.Seconds);
            btTransform t = b.getWorldTransform();
            // Placed from Start each time, not from the last position, so no error builds up over
            // the calls.
            t.setOrigin(g.Start + by.Travel * move);
            b.setWorldTransform(t);
            continue;
        }
        g.Elapsed = -1.f;
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass above 0 also clears Bullet's static flag and brings back the gravity force that
        // mass 0 had cancelled.
        b.setMassProps(1.f, _ballInertia);
        b.updateInertiaTensor();
        // Has to be forced: the plain activation in Respawn can't lift DISABLE_DEACTIVATION, and
        // the ball would never sleep again.
        b.forceActivationState(ACTIVE_TAG);
        Respawn(i);
        ++done;
    }
    return done;
}

std::vector<btVector3> RawBulletWorld::PegFieldPegs() {
    std::vector<btVector3> pegs;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 12; ++col)
            pegs.emplace_back(-5.5f + static_cast<float>(col) + (row % 2 ? 0.5f : 0.f), 2.f + 2.f * static_cast<float>(row),
                              0.f);
    return pegs;
}

btVector3 RawBulletWorld::PegFieldStart(int i) {
    return btVector3(-5.4f + 0.45f * static_cast<float>(i % 24), 32.f + 0.5f * static_cast<float>(i / 24), 0.f);
}

// The row wraps at 40, so no spot is above y 51.5 and ball 960 shares the spot of ball 0.
btVector3 RawBulletWorld::PegFieldSpot(int i) {
    return btVector3(-5.4f + 0.45f * static_cast<float>(i % 24), 32.f + 0.5f * static_cast<float>((i / 24) % 40), 0.f);
}

void RawBulletWorld::BuildPegField(int balls) {
    SetSurface(PegFieldBounce, PegFieldFriction);
    btTransform t;
    t.setIdentity();
    for (const float side : {-1.f, 1.f}) {
        // The inner faces are at x -6 and 6, and the walls reach from y -5 to 55, above the
        // highest return spot.
        t.setOrigin(btVector3(side * (PegFieldHalfWidth + 0.5f), 25.f, 0.f));
        AddStaticBox(btVector3(0.5f, 30.f, 2.f), t);
    }
    for (const btVector3& p : PegFieldPegs()) AddStaticSphere(PegRadius, p);
    BallSettings settings;
    settings.Radius = PegFieldBallRadius;
    settings.Bounce = PegFieldBounce;
    settings.Friction = PegFieldFriction;
    AddBalls(balls, settings, &PegFieldStart, &PegFieldSpot);
}
