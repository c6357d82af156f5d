#pragma once
// Level: a normal map. Built from its data's template: background, walls, spouts, grinders,
// plinko rows, bricks, obstacles, wormholes and the sockets in index order, each a child scene
// object at its place (see MapSceneBuilder). The playfield pieces attach their behaviour to
// these objects and places; the map keeps their shared state (spouts paused, spout speed,
// grinders' boost look, the plinko multiplier text) and forwards each spout's drop as Drop.
#include <vector>

#include "core/maps/LevelBase.h"
#include "core/maps/MapDescription.h"
#include "platform/events/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace Platform {
class SceneObject;
}

class Level : public LevelBase {
public:
    // The rectangle balls live in, in the map's local plane.
    Platform::Rect rectBoundary{-11.25f, 10.f, 22.5f, 35.f};
    bool GiftBoxActiveOnLevel = false;

    // Raised with the spout whenever one drops (RaiseDrop); subscribers go with the map.
    Platform::Event<const SpoutPoint&> Drop;
    // Raised with the factor the plinko rows' labels show their multipliers by (the money
    // boost's multiplier while it runs, else 1); subscribers go with the map.
    Platform::Event<float> PlinkosTextMultiplierChanged;

    // World rectangle: the map transform's world point of (rectBoundary position, 0), same size;
    // computed on first use and kept for the life of the map.
    const Platform::Rect& RectBoundary();
    // Where field objects may appear (socket-free area), in world coordinates.
    Platform::Rect SafeZone() const;
    Platform::Vector3 WheelSystemPoint() const;

    const std::vector<SpoutPoint>& Spouts() const { return _spouts; }
    const std::vector<GrinderPoint>& Grinders() const { return _grinders; }
    const std::vector<SocketPoint>& Sockets() const { return _sockets; }
    const std::vector<PlinkoRowPoint>& PlinkoRows() const { return _plinkoRows; }
    const std::vector<BrickPoint>& Bricks() const { return _bricks; }
    const std::vector<ObstaclePoint>& Obstacles() const { return _obstacles; }
    const std::vector<WormholePoint>& Wormholes() const { return _wormholes; }
    // The scene objects built for them, by index (nullptr past the end).
    Platform::SceneObject* SpoutObject(int index) const;
    Platform::SceneObject* GrinderObject(int index) const;
    Platform::SceneObject* SocketObject(int index) const;
    // A plinko row's root ("PlinkoRow_<index>", at the centre of the row's base, on the "Plinko"
    // layer): its slots and sticks are laid out on it by the row's behaviour.
    Platform::SceneObject* PlinkoRowObject(int index) const;
    Platform::SceneObject* WallMesh() const { return _wallMesh; }
    Platform::SceneObject* BackgroundMesh() const { return _backgroundMesh; }

    // A spout of this map dropped (called by the spout's behaviour): raises Drop. A bad index
    // is an error line.
    void RaiseDrop(int spoutIndex);

    void PauseFaucets();
    void UnpauseFaucets();
    bool AreFaucetsPaused() const { return _faucetsPaused; }
    // Animator-driven spouts run at newRateOfFire / spout count (0 spouts: nothing).
    void UpdateFaucetsSpeed(float newRateOfFire);
    float FaucetAnimatorSpeed() const { return _faucetAnimatorSpeed; }
    void PlayGrindersBoostParticle();
    void StopGrindersBoostParticle();
    bool IsGrindersBoostPlaying() const { return _grindersBoostPlaying; }
    // Keeps the factor and raises PlinkosTextMultiplierChanged with it.
    void SetPlinkosTextMultiplier(float multiplier);
    float PlinkosTextMultiplier() const { return _plinkoMultiplier; }

protected:
    void OnInitialize(float animatorSpeed) override;
    void OnUnload() override;
    void OnSetMaterial() override;

private:
    std::vector<SpoutPoint> _spouts;
    std::vector<GrinderPoint> _grinders;
    std::vector<SocketPoint> _sockets;
    std::vector<PlinkoRowPoint> _plinkoRows;
    std::vector<BrickPoint> _bricks;
    std::vector<ObstaclePoint> _obstacles;
    std::vector<WormholePoint> _wormholes;
    std::vector<Platform::SceneObject*> _spoutObjects, _grinderObjects, _socketObjects;
    std::vector<Platform::SceneObject*> _plinkoRowObjects;
    Platform::SceneObject* _wallMesh = nullptr;
    Platform::SceneObject* _backgroundMesh = nullptr;
    Platform::Rect _safeRect;
    Platform::Vector3 _wheelSystemPoint;
    Platform::Rect _worldRect;
    bool _worldRectCached = false;
    bool _faucetsPaused = false;
    float _faucetAnimatorSpeed = 1.f;
    bool _grindersBoostPlaying = false;
    float _plinkoMultiplier = 1.f;
};
