#pragma once
// RawBulletWorld: a Bullet world driven directly, without the engine layer, as the yardstick
// of the benchmarks: static boxes and spheres, and balls that move in the z = 0 plane without
// turning, stepped by fixed steps; balls that leave a rectangle go back to their start spot
// (the caller does that outside its timing). A grinder box takes the balls that touch it as
// the game's grinder does: the ball stops being moved by the simulation, is carried into the
// grinder and then goes back to its spot (also outside the timing). Bullet multiplies the two sides' materials,
// so every body carries the square root of the combined value. Also builds the peg field shared
// by the physics and playfield benchmarks: balls falling through rows of pegs between walls.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

class RawBulletWorld {
public:
    struct BallSettings {
        float Radius = 0.2f;
        float Bounce = 0.3f;    // combined, against a static and another ball alike
        float Friction = 0.6f;
        float LinearDamping = 0.f;
        // Bullet's swept-sphere continuous detection, as the engine layer sets it for
        // continuous bodies (threshold half the radius, swept sphere 0.8 of it).
        bool Continuous = false;
    };

    explicit RawBulletWorld(float gravity = -9.81f);
    ~RawBulletWorld();
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;

    // The statics' materials: the same as the balls' (set before adding statics).
    void SetSurface(float bounce, float friction);
    void AddStaticBox(const btVector3& halfExtents, const btTransform& at);
    void AddStaticSphere(float radius, const btVector3& at);
    // A static box that grinds the balls touching it: each is made kinematic and carried by
    // travel over seconds (the game's bouncing ease), then goes back to its spot.
    void AddGrinderBox(const btVector3& halfExtents, const btTransform& at, const btVector3& travel, float seconds);
    // count balls, ball i at start(i); Recycle puts it back at respawn(i).
    void AddBalls(int count, const BallSettings& settings, const std::function<btVector3(int)>& start,
                  const std::function<btVector3(int)>& respawn);

    void Step(float step, int count = 1);
    // Balls whose centre is outside [xMin, xMax] x [yMin, yMax] go back to their spot at rest.
    // Grinding balls are left alone.
    int Recycle(float xMin, float yMin, float xMax, float yMax);
    // Balls that touched a grinder since the last call start their grind; grinding balls move
    // on by seconds, and those done go back to their spot. Returns how many went back.
    int Grind(float seconds);
    int Manifolds() const { return _dispatcher->getNumManifolds(); }
    int BallCount() const { return static_cast<int>(_balls.size()); }
    btDiscreteDynamicsWorld& World() { return *_world; }

    // --- The peg field: two walls 12 apart and 15 rows of 12 pegs (r 0.15) from y 2 to 30.
    static constexpr float PegFieldBallRadius = 0.2f;
    static constexpr float PegFieldBounce = 0.3f;
    static constexpr float PegFieldFriction = 0.6f;
    static std::vector<btVector3> PegFieldPegs();
    static constexpr float PegRadius = 0.15f;
    static constexpr float PegFieldHalfWidth = 6.f;
    // The start of ball i: rows of 24 above the pegs, one above the other.
    static btVector3 PegFieldStart(int i);
    // Where ball i goes back to: the same, in the lowest 40 rows.
    static btVector3 PegFieldSpot(int i);
    // Walls, pegs and count balls of the field; balls leave it below y 0.5.
    void BuildPegField(int balls);
    int RecyclePegField() { return Recycle(-100.f, 0.5f, 100.f, 1000.f); }

private:
    void AddStatic(btCollisionShape* shape, const btTransform& at);

    float _staticBounce = 0.f;
    float _staticFriction = 0.f;
    btDefaultCollisionConstructionInfo _info;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _statics;
    std::vector<std::unique_ptr<btRigidBody>> _balls;
    std::vector<btVector3> _spots;
    struct GrinderPiece {
        btVector3 Travel;
        float Seconds;
    };
    std::vector<GrinderPiece> _grinders;
    struct GrindState {
        float Elapsed = -1.f; // below 0: not grinding
        size_t By = 0;        // the grinder's place in _grinders
        btVector3 Start{0, 0, 0};
    };
    std::vector<GrindState> _grinds;
    btVector3 _ballInertia{0, 0, 0};
    void Respawn(size_t ball);
};
