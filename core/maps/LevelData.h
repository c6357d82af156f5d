#pragma once
// LevelData: one map's description asset: its unique id, the template the map is built from,
// its materials (sky, background, wall, spouts, bumper pairs, plinko sticks), the plinko slot
// colours, whether gift boxes appear, and the camera point (z DistanceCam, height HeightCam).
// Materials here are the shared originals; each built map makes its own copies.
#include <memory>
#include <vector>

#include "core/maps/MapDescription.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

class LevelData {
public:
    // Made from a map file's description (materials created from its colours).
    static std::shared_ptr<LevelData> FromDescription(const MapDescription& description);

    int ID = -1;
    // The template of the map: the description the map's scene objects are built from.
    std::shared_ptr<const MapDescription> LevelTemplate;
    std::shared_ptr<Platform::Material> Skybox;              // "_Color1", "_Color2"
    std::shared_ptr<Platform::Material> BackgroundMaterial;
    std::shared_ptr<Platform::Material> WallMaterial;        // walls and grinder covers
    std::vector<std::shared_ptr<Platform::Material>> FaucetMaterials;
    std::shared_ptr<Platform::Material> BaseBumperMaterials[2];
    std::shared_ptr<Platform::Material> AdditionBumperMaterials[2];       // [0] inner, [1] outer
    std::shared_ptr<Platform::Material> MultiplicationBumperMaterials[2];
    std::shared_ptr<Platform::Material> CollisionBumperMaterials[2];
    std::vector<Platform::Color> PlinkoSlotColors;
    std::shared_ptr<Platform::Material> PlinkoStickMaterial;
    bool ActiveGiftBox = false;
    float DistanceCam = -80.f;
    float HeightCam = 21.f;

    MapKind Kind() const { return LevelTemplate ? LevelTemplate->Kind : MapKind::Level; }
};
