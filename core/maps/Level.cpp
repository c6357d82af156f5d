/*
 * Turns a map description into scene objects and then answers for them while the map is played.
 * OnInitialize takes the template's point lists, builds a piece for each entry and keeps spouts,
 * grinders, plinko rows and sockets in lists that run parallel to the points, so one position
 * finds both the data and its object. It ends with SetMaterial, once walls and background exist to
 * be painted. During play, pause, spout speed and plinko factor are state held here, while drops
 * and factor changes go out as events; OnUnload cuts off the listeners of both.
 */
#include "core/maps/Level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// Depth along z: walls and grinders use the first, bricks and obstacles the thinner second.
constexpr float WallDepth = 3.f;
constexpr float PieceDepth = 1.f;

// Gives null for an index outside the list, which includes every index before the map is built, so
// callers of the object getters must check the result.
Platform::SceneObject* At(const std::vector<SceneObject*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}
} // namespace

// The world rectangle is worked out on the first call and kept until OnInitialize clears the flag,
// so the map must stand in its final place before anyone asks. Only the corner goes through the
// transform; width and height are taken over as they are. With the map moved to (10, 0), a corner
// at (-5, -8) becomes (5, -8) and the size stays the same.
const Platform::Rect& Level::RectBoundary() {
    if (!_worldRectCached) {
        const Vector3 p = GetTransform().TransformPoint({rectBoundary.x, rectBoundary.y, 0.f});
        _worldRect = Platform::Rect(p.x, p.y, rectBoundary.width, rectBoundary.height);
        _worldRectCached = true;
    }
    return _worldRect;
}

// Unlike RectBoundary this is computed anew on each call, so it follows the map if it moves; here
// too only the corner is transformed.
Platform::Rect Level::SafeZone() const {
    const Vector3 p = GetTransform().TransformPoint({_safeRect.x, _safeRect.y, 0.f});
    return Platform::Rect(p.x, p.y, _safeRect.width, _safeRect.height);
}

Vector3 Level::WheelSystemPoint() const { return GetTransform().TransformPoint(_wheelSystemPoint); }

SceneObject* Level::SpoutObject(int index) const { return At(_spoutObjects, index); }
SceneObject* Level::GrinderObject(int index) const { return At(_grinderObjects, index); }
SceneObject* Level::SocketObject(int index) const { return At(_socketObjects, index); }
SceneObject* Level::PlinkoRowObject(int index) const { return At(_plinkoRowObjects, index); }

// The index is the position in the spout list, not the point's own Index. A bad one is logged and
// raises nothing, so listeners of Drop always receive a spout of this map.
void Level::RaiseDrop(int spoutIndex) {
    if (spoutIndex < 0 || spoutIndex >= static_cast<int>(_spouts.size())) {
        Platform::Log::Error("Level::RaiseDrop: no spout " + std::to_string(spoutIndex) + " on map " +
                             std::to_string(LevelUniqueID) + ".");
        return;
    }
    Drop.Raise(_spouts[static_cast<size_t>(spoutIndex)]);
}

void Level::PauseFaucets() { _faucetsPaused = true; }
void Level::UnpauseFaucets() { _faucetsPaused = false; }

// The rate is for the whole map and is split evenly: 6 over 3 spouts gives each a speed of 2.
// Without spouts the old speed stays, which also avoids dividing by zero.
void Level::UpdateFaucetsSpeed(float newRateOfFire) {
    if (_spouts.empty()) return;
    _faucetAnimatorSpeed = newRateOfFire / static_cast<float>(_spouts.size());
}

void Level::PlayGrindersBoostParticle() { _grindersBoostPlaying = true; }
void Level::StopGrindersBoostParticle() { _grindersBoostPlaying = false; }
void Level::SetPlinkosTextMultiplier(float multiplier) {
    // Stored before the event goes out, so a listener that reads the factor back from the map gets
    // the new one.
    _plinkoMultiplier = multiplier;
    PlinkosTextMultiplierChanged.Raise(multiplier);
}

void Level::OnInitialize(float animatorSpeed) {
    const MapDescription& d = *Data->LevelTemplate;
    GiftBoxActiveOnLevel = Data->ActiveGiftBox;
    rectBoundary = d.RectBoundary;
    _safeRect = d.SafeRect;
    _wheelSystemPoint = d.WheelSystemPoint;
    _spouts = d.Spouts;
    _grinders = d.Grinders;
    _sockets = d.Sockets;
    _plinkoRows = d.PlinkoRows;
    _bricks = d.Bricks;
    _obstacles = d.Obstacles;
    _wormholes = d.Wormholes;
    // The rectangle has just been replaced, so a world copy cached earlier no longer fits it.
    _worldRectCached = false;
    SceneObject& root = Object();

    // Background (the wall material is swapped for the map's copies in OnSetMaterial).
    _backgroundMesh = MapSceneBuilder::Box(root, "Background", {d.BackgroundPosition.x, d.BackgroundPosition.y},
                                           d.BackgroundSize, 0.2f, 0.f, Data->BackgroundMaterial, false, false,
                                           d.BackgroundPosition.z);
    _wallMesh = SceneObject::Create("Walls", &root);
    for (size_t i = 0; i < d.Walls.size(); ++i) {
        const WallPiece& w = d.Walls[i];
        SceneObject* piece = MapSceneBuilder::Box(*_wallMesh, "Wall_" + std::to_string(i), w.Position, w.Size, WallDepth,
                                                  w.Rotation, Data->WallMaterial, true, false);
        (void)piece;
    }

    // Spouts: a nozzle per spout with its outlet point one unit along the drop direction.
    const auto& faucetMaterial = Data->FaucetMaterials.empty() ? Data->WallMaterial : Data->FaucetMaterials.front();
    _spoutObjects.clear();
    for (const SpoutPoint& s : _spouts) {
        SceneObject* spout = MapSceneBuilder::Disc(root, "Spout_" + std::to_string(s.Index), s.Position, 0.9f, 2.f,
                                                   faucetMaterial, false, false);
        MapSceneBuilder::Point(*spout, "Outlet", {s.Direction.x, s.Direction.y, 0.f});
        _spoutObjects.push_back(spout);
    }
    // Must come after the spout list is filled, since the speed is divided by its size.
    UpdateFaucetsSpeed(animatorSpeed);

    // Without configs the grinders show and their covers stay hidden.
    const GameConfigs* configs = GameConfigs::Instance;
    const bool grinderVisible = configs == nullptr || configs->IsGrinderVisible;
    const bool coverVisible = configs != nullptr && configs->EnableMoneyStack;
    _grinderObjects.clear();
    for (const GrinderPoint& g : _grinders) {
        SceneObject* grinder = MapSceneBuilder::Box(root, "Grinder_" + std::to_string(g.Index), g.Position, g.Size,
                                                    WallDepth, 0.f, Data->CollisionBumperMaterials[1], false, true);
        MapSceneBuilder::SetLayer(*grinder, std::string(TagsAndLayers::GrinderLayer).c_str());
        SceneObject* cover = MapSceneBuilder::Box(*grinder, "Cover", {0.f, 0.f}, {g.Size.x + 0.4f, 0.3f}, WallDepth + 0.2f,
                                                  0.f, Data->WallMaterial, false, false);
        cover->SetActive(coverVisible);
        // A grinder switched off still goes into the list, so the positions keep matching the
        // grinder points. Its cover is a child and disappears with it.
        grinder->SetActive(grinderVisible);
        _grinderObjects.push_back(grinder);
    }

    // Plinko rows: a root at the centre of each row's base; the row's behaviour lays its slots
    // and the sticks between them out on it (PlinkoController).
    _plinkoRowObjects.clear();
    for (const PlinkoRowPoint& p : _plinkoRows) {
        SceneObject* row = MapSceneBuilder::Point(root, "PlinkoRow_" + std::to_string(p.Index), {p.Position.x, p.Position.y, 0.f});
        MapSceneBuilder::SetLayer(*row, "Plinko");
        _plinkoRowObjects.push_back(row);
    }

    for (const BrickPoint& b : _bricks) {
        SceneObject* brick = MapSceneBuilder::Box(root, "Brick_" + std::to_string(b.Index), b.Position, b.Size, PieceDepth,
                                                  0.f, Data->CollisionBumperMaterials[0], true, false);
        MapSceneBuilder::SetLayer(*brick, "Brick");
    }
    // Obstacles; a marked one gets its mark ("ObstacleMarker_<index>", a flat disc behind the
    // playfield plane) that its manager hides while it stands.
    for (const ObstaclePoint& o : _obstacles) {
        SceneObject* obstacle = MapSceneBuilder::Box(root, "Obstacle_" + std::to_string(o.Index), o.Position, o.Size,
                                                     PieceDepth, o.Rotation, Data->WallMaterial, true, false);
        MapSceneBuilder::SetLayer(*obstacle, "Obstacle");
        // The mark hangs on the map's root, not on the obstacle, so each can be shown or hidden
        // without the other. Its radius is half the longer side, at most 1.2: a 1 by 2 obstacle
        // gets 1, a 4 by 1 one gets 1.2.
        if (o.Marker)
            MapSceneBuilder::Disc(root, "ObstacleMarker_" + std::to_string(o.Index), o.Position,
                                  std::min(1.2f, std::max(o.Size.x, o.Size.y) * 0.5f), 0.1f, Data->PlinkoStickMaterial,
                                  false, false, 0.8f);
    }
    // Wormholes: an "Entry" at the enter portal (a trigger the size of its ring, the ring behind
    // the playfield plane and two doors over it, "LeftDoor" and "RightDoor") and an "Exit_<k>"
    // per exit, turned so that its up axis points away from its throw, with its ring, a vent
    // cap on a hinge ("VentCap") and the "SpawnPoint" balls leave from.
    for (const WormholePoint& w : _wormholes) {
        SceneObject* hole = MapSceneBuilder::Point(root, "Wormhole_" + std::to_string(w.Index), {0.f, 0.f, 0.f});
        const float r = w.Radius;
        SceneObject* entry = MapSceneBuilder::Point(*hole, "Entry", {w.Entry.x, w.Entry.y, 0.f});
        MapSceneBuilder::AddSphereCollider(*entry, r, true);
        MapSceneBuilder::Disc(*entry, "Ring", {0.f, 0.f}, r, 0.3f, Data->CollisionBumperMaterials[1], false, false, 1.2f);
        // Each door is one radius wide and centred half a radius off the middle, so the pair meets
        // there and covers the ring: with a radius of 1 they span -1 to 0 and 0 to 1.
        MapSceneBuilder::Box(*entry, "LeftDoor", {-r * 0.5f, 0.f}, {r, r * 2.f}, 0.1f, 0.f, Data->WallMaterial, false,
                             false, 0.9f);
        MapSceneBuilder::Box(*entry, "RightDoor", {r * 0.5f, 0.f}, {r, r * 2.f}, 0.1f, 0.f, Data->WallMaterial, false,
                             false, 0.9f);
        for (size_t k = 0; k < w.Exits.size(); ++k) {
            const WormholeExitPoint& x = w.Exits[k];
            SceneObject* exit = MapSceneBuilder::Point(*hole, "Exit_" + std::to_string(k), {x.Position.x, x.Position.y, 0.f});
            // Swapping the arguments and negating y gives the turn about z that points the up axis
            // against the throw. A throw straight down (0, -1) gives 0 degrees, up staying up; a
            // throw to the right (1, 0) gives 90, which turns up to the left. The factor converts
            // radians to degrees.
            const float degrees = std::atan2(x.Direction.x, -x.Direction.y) * 57.29578f;
            exit->GetTransform().SetLocalEulerAngles({0.f, 0.f, degrees});
            MapSceneBuilder::AddSphereCollider(*exit, r, true);
            MapSceneBuilder::Disc(*exit, "Ring", {0.f, 0.f}, r, 0.3f, Data->CollisionBumperMaterials[0], false, false, 1.2f);
            // The hinge sits on the ring's upper edge and the plate hangs one radius below it, so
            // the closed plate is centred on the exit, yet turning the cap swings it about that
            // edge.
            SceneObject* cap = MapSceneBuilder::Point(*exit, "VentCap", {0.f, r, 0.9f});
            MapSceneBuilder::Box(*cap, "Plate", {0.f, -r}, {r * 1.9f, r * 1.9f}, 0.1f, 0.f, Data->WallMaterial, false, false);
            MapSceneBuilder::Point(*exit, "SpawnPoint", {0.f, 0.f, 0.f});
        }
        MapSceneBuilder::SetLayer(*hole, "Wormhole");
    }

    // Sockets in index order: a point each with a faint mark behind the playfield plane.
    _socketObjects.clear();
    SceneObject* sockets = SceneObject::Create("Sockets", &root);
    for (const SocketPoint& s : _sockets) {
        SceneObject* socket = MapSceneBuilder::Point(*sockets, "Socket_" + std::to_string(s.Index), {s.Position.x, s.Position.y, 0.f});
        SceneObject* mark = MapSceneBuilder::Disc(*socket, "Mark", {0.f, 0.f}, 0.8f, 0.1f, Data->PlinkoStickMaterial, false,
                                                  false, 0.8f);
        // Hidden only switches off the mark; the socket itself stays in the list, so later sockets
        // keep their positions.
        mark->SetActive(!s.Hidden);
        _socketObjects.push_back(socket);
    }

    SetMaterial();
}

// Repaints only what lies under the walls root and the background. Grinder covers, obstacles and
// wormhole doors were also built with the data's wall material, but they hang elsewhere and are
// not touched here.
void Level::OnSetMaterial() {
    auto setAll = [](SceneObject* object, const std::shared_ptr<Platform::Material>& material) {
        if (object == nullptr) return;
        std::vector<Platform::MeshRenderer*> renderers;
        object->GetComponentsInChildren<Platform::MeshRenderer>(renderers, true);
        for (auto* r : renderers) r->SetSharedMaterial(material);
    };
    setAll(_wallMesh, WallCopy());
    setAll(_backgroundMesh, BackgroundCopy());
}

// After this RaiseDrop reaches nobody. The pause flag is left set and OnInitialize does not clear
// it, so the spouts wait for UnpauseFaucets.
void Level::OnUnload() {
    Drop.Clear();
    PlinkosTextMultiplierChanged.Clear();
    _faucetsPaused = true;
}
