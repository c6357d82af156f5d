#include "core/maps/Level.h"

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
constexpr float WallDepth = 3.f;
constexpr float PieceDepth = 1.f;

Platform::SceneObject* At(const std::vector<SceneObject*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}
} // namespace

const Platform::Rect& Level::RectBoundary() {
    if (!_worldRectCached) {
        const Vector3 p = GetTransform().TransformPoint({rectBoundary.x, rectBoundary.y, 0.f});
        _worldRect = Platform::Rect(p.x, p.y, rectBoundary.width, rectBoundary.height);
        _worldRectCached = true;
    }
    return _worldRect;
}

Platform::Rect Level::SafeZone() const {
    const Vector3 p = GetTransform().TransformPoint({_safeRect.x, _safeRect.y, 0.f});
    return Platform::Rect(p.x, p.y, _safeRect.width, _safeRect.height);
}

Vector3 Level::WheelSystemPoint() const { return GetTransform().TransformPoint(_wheelSystemPoint); }

SceneObject* Level::SpoutObject(int index) const { return At(_spoutObjects, index); }
SceneObject* Level::GrinderObject(int index) const { return At(_grinderObjects, index); }
SceneObject* Level::SocketObject(int index) const { return At(_socketObjects, index); }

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

void Level::UpdateFaucetsSpeed(float newRateOfFire) {
    if (_spouts.empty()) return;
    _faucetAnimatorSpeed = newRateOfFire / static_cast<float>(_spouts.size());
}

void Level::PlayGrindersBoostParticle() { _grindersBoostPlaying = true; }
void Level::StopGrindersBoostParticle() { _grindersBoostPlaying = false; }
void Level::SetPlinkosTextMultiplier(float multiplier) { _plinkoMultiplier = multiplier; }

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
    UpdateFaucetsSpeed(animatorSpeed);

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
        grinder->SetActive(grinderVisible);
        _grinderObjects.push_back(grinder);
    }

    // Plinko rows: slots + 1 sticks across the width on a base bar.
    for (const PlinkoRowPoint& p : _plinkoRows) {
        SceneObject* row = MapSceneBuilder::Point(root, "PlinkoRow_" + std::to_string(p.Index), {p.Position.x, p.Position.y, 0.f});
        MapSceneBuilder::SetLayer(*row, "Plinko");
        const float step = p.Width / static_cast<float>(p.Slots);
        for (int i = 0; i <= p.Slots; ++i) {
            const float x = -p.Width * 0.5f + step * static_cast<float>(i);
            MapSceneBuilder::Box(*row, "Stick_" + std::to_string(i), {x, p.StickHeight * 0.5f}, {0.25f, p.StickHeight},
                                 PieceDepth, 0.f, Data->PlinkoStickMaterial, true, false);
        }
        for (int i = 0; i < p.Slots; ++i) {
            const float x = -p.Width * 0.5f + step * (static_cast<float>(i) + 0.5f);
            SceneObject* slot = MapSceneBuilder::Point(*row, "Slot_" + std::to_string(i), {x, p.StickHeight * 0.5f, 0.f});
            MapSceneBuilder::AddBoxCollider(*slot, {step * 0.8f, p.StickHeight * 0.8f, PieceDepth}, true);
        }
    }

    for (const BrickPoint& b : _bricks) {
        SceneObject* brick = MapSceneBuilder::Box(root, "Brick_" + std::to_string(b.Index), b.Position, b.Size, PieceDepth,
                                                  0.f, Data->CollisionBumperMaterials[0], true, false);
        MapSceneBuilder::SetLayer(*brick, "Brick");
    }
    for (const ObstaclePoint& o : _obstacles) {
        SceneObject* obstacle = MapSceneBuilder::Box(root, "Obstacle_" + std::to_string(o.Index), o.Position, o.Size,
                                                     PieceDepth, o.Rotation, Data->WallMaterial, true, false);
        MapSceneBuilder::SetLayer(*obstacle, "Obstacle");
    }
    for (const WormholePoint& w : _wormholes) {
        SceneObject* hole = MapSceneBuilder::Point(root, "Wormhole_" + std::to_string(w.Index), {0.f, 0.f, 0.f});
        SceneObject* entry = MapSceneBuilder::Disc(*hole, "Entry", w.Entry, w.Radius, 0.3f, Data->CollisionBumperMaterials[1],
                                                   false, true, 0.6f);
        SceneObject* exit = MapSceneBuilder::Disc(*hole, "Exit", w.Exit, w.Radius, 0.3f, Data->CollisionBumperMaterials[0],
                                                  false, false, 0.6f);
        (void)entry;
        (void)exit;
        MapSceneBuilder::SetLayer(*hole, "Wormhole");
    }

    // Sockets in index order: a point each with a faint mark behind the playfield plane.
    _socketObjects.clear();
    SceneObject* sockets = SceneObject::Create("Sockets", &root);
    for (const SocketPoint& s : _sockets) {
        SceneObject* socket = MapSceneBuilder::Point(*sockets, "Socket_" + std::to_string(s.Index), {s.Position.x, s.Position.y, 0.f});
        SceneObject* mark = MapSceneBuilder::Disc(*socket, "Mark", {0.f, 0.f}, 0.8f, 0.1f, Data->PlinkoStickMaterial, false,
                                                  false, 0.8f);
        mark->SetActive(!s.Hidden);
        _socketObjects.push_back(socket);
    }

    SetMaterial();
}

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

void Level::OnUnload() {
    Drop.Clear();
    _faucetsPaused = true;
}
