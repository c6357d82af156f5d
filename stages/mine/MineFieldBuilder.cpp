/*
 * Assembles the mine's playing field as a scene tree from a MapDescription. Build reads the
 * description from a file, or takes the built-in one, and passes it to BuildFrom, which creates
 * everything under one root. The MineLiveEventManager is added last, because it is handed
 * references to the spout controller, the gems and the sockets; the sockets then get their link
 * back to it. The returned Built carries the root and these components, and no Initialize is
 * called on them here.
 */
#include "stages/mine/MineFieldBuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/constants/TagsAndLayers.h"
#include "core/maps/MapDescriptionReader.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "playfield/grinder/MineGrinderPart.h"
#include "playfield/spouts/Faucet.h"
#include "stages/mine/MineBumperController.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotController.h"
#include "stages/mine/MineSlotManager.h"

using Platform::Color;
using Platform::Material;
using Platform::SceneObject;
using Platform::ShaderKind;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// Shared by the walls and the grinder box, so both have the same extent in depth.
constexpr float WallDepth = 3.f;

std::shared_ptr<Material> Lit(const Color& color, const std::string& name) {
    return Material::Create(ShaderKind::Lit, color, name);
}

// The spout's looping drop clip, as on the maps: one drop per pass at "AnimatorSpeed".
std::shared_ptr<Platform::AnimationClip> DropClip() {
    auto clip = Platform::AnimationClip::Create("MineFaucetDrop", Faucet::ClipDurationInSecs);
    clip->Loop = true;
    clip->SpeedParameter = Faucet::ANIMATOR_SPEED_HASH;
    clip->AddEvent(Faucet::ClipEventFireInSecs, std::string(Faucet::DropEventName));
    return clip;
}

// The mine's grinder: a solid box on the "Grinder" layer (the gems' contact), its cover and two
// turning parts whose rotation outlives a map change's tween clean-up.
SceneObject* BuildGrinder(SceneObject& root, const GrinderPoint& g, const std::shared_ptr<Material>& cover) {
    SceneObject* grinder = MapSceneBuilder::Box(root, "MineGrinder_" + std::to_string(g.Index), g.Position, g.Size,
                                                WallDepth, 0.f, cover, true, false);
    MapSceneBuilder::SetLayer(*grinder, std::string(TagsAndLayers::GrinderLayer).c_str());
    auto steel = Lit(Color(0.75f, 0.72f, 0.68f, 1.f), "MineGrinderPart");
    // The radius follows the grinder's height: 1.6 gives 0.96. The lower limit of 0.1 keeps a very
    // flat grinder from getting parts without thickness.
    const float radius = std::max(0.1f, g.Size.y * 0.6f);
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = SceneObject::Create(i == 0 ? "PartA" : "PartB", grinder);
        // The parts sit a quarter of the width to either side of the middle: at -6.75 and 6.75 for
        // a width of 27.
        part->GetTransform().SetLocalPosition(Vector3((i == 0 ? -0.25f : 0.25f) * g.Size.x, 0.f, -0.6f));
        part->AddComponent<Platform::MeshRenderer>(
            Platform::MeshFactory::Prism(8, radius, g.Size.x * 0.45f, Platform::Axis::X), steel);
        // Only the second part is reversed, so the two turn against each other.
        part->AddComponent<MineGrinderPart>()->reverseRotation = i == 1;
    }
    return grinder;
}
} // namespace

// Rectangles are given as lower-left corner and size: the boundary runs from -14 to 14 across and
// from -4 to 46 up, the safe area from -12 to 12 and from 8 to 40. The ten sockets stand in rows
// of three, four and three at heights 36, 28 and 20, all inside the safe area.
MapDescription MineFieldBuilder::DefaultDescription() {
    MapDescription d;
    d.Id = 9001;
    d.Name = "Mine";
    d.RectBoundary = Platform::Rect(-14.f, -4.f, 28.f, 50.f);
    d.SafeRect = Platform::Rect(-12.f, 8.f, 24.f, 32.f);
    d.Materials.Background = Color(0.2f, 0.15f, 0.12f, 1.f);
    d.Materials.Wall = Color(0.55f, 0.42f, 0.3f, 1.f);
    d.Materials.Faucets = {Color(0.45f, 0.35f, 0.28f, 1.f)};
    d.Materials.AdditionBumper[0] = Color(1.f, 0.85f, 0.f, 1.f);
    d.Materials.AdditionBumper[1] = Color(1.f, 0.6f, 0.f, 1.f);
    d.Walls = {{{-14.5f, 21.f}, {1.f, 51.f}, 0.f},  {{14.5f, 21.f}, {1.f, 51.f}, 0.f},
               {{0.f, 46.5f}, {30.f, 1.f}, 0.f},    {{-11.5f, 41.f}, {6.f, 0.8f}, -25.f},
               {{11.5f, 41.f}, {6.f, 0.8f}, 25.f},  {{-12.f, 8.f}, {5.f, 0.8f}, -30.f},
               {{12.f, 8.f}, {5.f, 0.8f}, 30.f}};
    SpoutPoint spout;
    spout.Position = {0.f, 43.5f};
    spout.Animated = true;
    d.Spouts = {spout};
    GrinderPoint grinder;
    grinder.Position = {0.f, -2.f};
    grinder.Size = {27.f, 1.6f};
    d.Grinders = {grinder};
    const Vector2 sockets[] = {{-7.f, 36.f},  {0.f, 36.f},   {7.f, 36.f},  {-10.5f, 28.f}, {-3.5f, 28.f},
                               {3.5f, 28.f},  {10.5f, 28.f}, {-7.f, 20.f}, {0.f, 20.f},    {7.f, 20.f}};
    // The bound is the length of the array above and has to change with it; each socket's index is
    // its place in that array.
    for (int i = 0; i < 10; ++i) d.Sockets.push_back(SocketPoint{i, sockets[i], false});
    return d;
}

MineFieldBuilder::Built MineFieldBuilder::Build(const std::string& dataDirectory) {
    const std::string path = dataDirectory + "/" + FileName;
    // The built-in field replaces the file only when reading fails. A file that can be read is
    // built as it stands, even if it lists no spouts or sockets.
    std::optional<MapDescription> description = MapDescriptionReader::ReadFile(path);
    if (!description) {
        Platform::Log::Error("The mine's field " + path + " cannot be read; the built-in mine field is used");
        return BuildFrom(DefaultDescription());
    }
    return BuildFrom(*description);
}

MineFieldBuilder::Built MineFieldBuilder::BuildFrom(const MapDescription& d, const Vector3& origin) {
    Built built;
    SceneObject* root = SceneObject::Create("MineField");
    // The origin is set before anything is measured, because the safe zone below is taken through
    // this transform.
    root->GetTransform().SetPosition(origin);
    built.Root = root;
    const MapMaterialColors& colors = d.Materials;
    auto wall = Lit(colors.Wall, "MineWall");

    MapSceneBuilder::Box(*root, "Background", {d.BackgroundPosition.x, d.BackgroundPosition.y}, d.BackgroundSize, 0.2f,
                         0.f, Lit(colors.Background, "MineBackground"), false, false, d.BackgroundPosition.z);
    SceneObject* walls = SceneObject::Create("Walls", root);
    for (size_t i = 0; i < d.Walls.size(); ++i) {
        const WallPiece& w = d.Walls[i];
        MapSceneBuilder::Box(*walls, "Wall_" + std::to_string(i), w.Position, w.Size, WallDepth, w.Rotation, wall, true,
                             false);
    }

    // The one spout (the first of the description; the others are left out with a line).
    auto* spoutController = root->AddComponent<MineFaucetController>();
    built.Spout = spoutController;
    if (d.Spouts.size() > 1)
        Platform::Log::Warning("The mine's field has " + std::to_string(d.Spouts.size()) +
                               " spouts; the mine drops from the first only");
    // The controller is added even without a spout; its MineFaucetStatic then stays empty, and
    // Initialize reports that and goes on.
    if (!d.Spouts.empty()) {
        const SpoutPoint& s = d.Spouts.front();
        // A description without faucet colours gets a nozzle in the wall colour; front() on an
        // empty list would be undefined.
        auto nozzle = Lit(colors.Faucets.empty() ? colors.Wall : colors.Faucets.front(), "MineFaucet");
        SceneObject* spout = MapSceneBuilder::Disc(*root, "MineSpout", s.Position, 0.9f, 2.f, nozzle, false, false);
        // The outlet lies off the spout's centre by the direction vector and is turned to look
        // along it. That direction lies in the xy plane, so the z axis can serve as the up vector
        // without ever being parallel to it.
        SceneObject* outlet = MapSceneBuilder::Point(*spout, "Outlet", {s.Direction.x, s.Direction.y, 0.f});
        outlet->GetTransform().SetLocalRotation(
            Platform::Quaternion::LookRotation({s.Direction.x, s.Direction.y, 0.f}, {0.f, 0.f, -1.f}));
        auto* player = spout->AddComponent<Platform::ClipPlayer>();
        player->AddClip(DropClip());
        // Still until the spout is set up with the event (it starts it).
        player->SetEnabled(false);
        auto* faucet = spout->AddComponent<Faucet>();
        faucet->spawnPoint = Platform::Ref<SceneObject>(outlet);
        faucet->animator = Platform::Ref<Platform::ClipPlayer>(player);
        // The disc brings its own renderer, so it is fetched from the spout rather than added.
        faucet->faucetMeshRenderer = Platform::Ref<Platform::MeshRenderer>(spout->GetComponent<Platform::MeshRenderer>());
        spoutController->MineFaucetStatic = Platform::Ref<Faucet>(faucet);
        spoutController->dummyMaterials = {nozzle};
    } else {
        Platform::Log::Error("The mine's field has no spout; the mine drops no gems");
    }

    auto grinderCover = Lit(colors.CollisionBumper[1], "MineGrinderCover");
    for (const GrinderPoint& g : d.Grinders) BuildGrinder(*root, g, grinderCover);

    // The sockets in index order, each a mine socket with the mine's bumpers.
    auto* sockets = root->AddComponent<MineSlotManager>();
    built.Sockets = sockets;
    // One template serves all sockets of this field.
    const SceneObject* bumperTemplate = MineBumperController::CreateTemplate();
    auto mark = Lit(colors.PlinkoStick, "MineSocketMark");
    SceneObject* socketRoot = SceneObject::Create("Sockets", root);
    // slotControllers takes the order of d.Sockets. Nothing is sorted here, so the description has
    // to list its sockets in index order; the index itself only goes into the object's name.
    for (const SocketPoint& s : d.Sockets) {
        SceneObject* place = MapSceneBuilder::Point(*socketRoot, "MineSocket_" + std::to_string(s.Index),
                                                    {s.Position.x, s.Position.y, 0.f});
        // Hidden switches off the mark alone: the place still gets its slot controller and takes
        // up its position in the list.
        MapSceneBuilder::Disc(*place, "Mark", {0.f, 0.f}, 0.8f, 0.1f, mark, false, false, 0.8f)->SetActive(!s.Hidden);
        sockets->slotControllers.push_back(MineSlotController::AddTo(*place, bumperTemplate));
    }
    // The safe zone is stored as centre and size, with the corner moved by the field's position.
    // With the field at x 100 and the default rectangle, the corner (-12, 8) becomes (88, 8) and
    // the centre (100, 24). Only the corner is transformed, so a scaled or turned root would need
    // the size converted too.
    const Vector3 safe = root->GetTransform().TransformPoint({d.SafeRect.x, d.SafeRect.y, 0.f});
    sockets->safeZoneCenter = {safe.x + d.SafeRect.width * 0.5f, safe.y + d.SafeRect.height * 0.5f, 0.f};
    sockets->safeZoneSize = {d.SafeRect.width, d.SafeRect.height, 1.f};

    auto* gems = root->AddComponent<MineGemControllerManager>();
    gems->mineGemControllerTemplate = MineGemController::CreateTemplate();
    built.Gems = gems;

    // The event at the field's root: its rectangle is in the field's space.
    auto* manager = root->AddComponent<MineLiveEventManager>();
    manager->mineFaucetController = Platform::Ref<MineFaucetController>(spoutController);
    manager->mineGemControllerManager = Platform::Ref<MineGemControllerManager>(gems);
    manager->slotManager = Platform::Ref<MineSlotManager>(sockets);
    // Passed on untransformed, unlike the safe zone above: whoever compares world positions with
    // it has to bring them into the field's space first.
    manager->rectBoundary = d.RectBoundary;
    manager->additionBumperMaterials = {Lit(colors.AdditionBumper[0], "MineAdditionInner"),
                                        Lit(colors.AdditionBumper[1], "MineAdditionOuter")};
    // The camera frames the field's middle at the description's camera height.
    manager->cameraPoint = Platform::Ref<SceneObject>(MapSceneBuilder::Point(*root, "CameraPoint", {0.f, d.HeightCam, 0.f}));
    // The link back can only be set now, since the manager did not exist when the sockets were
    // made.
    sockets->mineLiveEventManager = Platform::Ref<MineLiveEventManager>(manager);
    built.Manager = manager;
    return built;
}
