#pragma once
// WheelVisualFactory: the wheel stage's look, built in code: the wheel body (a toothed disc
// facing the camera, turning about z), the per-level body and glyph materials, the plain and
// numbered-form wheel templates, the glyph text builder with its glyph meshes, and the bonus
// gate. The stage's scene builder calls it once per build; meshes are made once and shared.
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {
class SceneObject;
class GlyphMeshBuilder;
} // namespace Platform

class ProductionLineMeshAssigner;
class WheelBonusGate;

namespace Kaltro::Tallix::WheelSystem {

class WheelVisualFactory {
public:
    // The body: teeth tips at this radius (a wheel is 2 units wide at scale 1), the disc
    // between z = BodyFrontZ and BodyFrontZ + BodyDepth (the glyphs stand in front of it).
    static constexpr float WheelOuterRadius = 1.f;
    static constexpr float WheelRootRadius = 0.86f;
    static constexpr int WheelTeeth = 12;
    static constexpr float BodyDepth = 0.3f;
    static constexpr float BodyFrontZ = 0.02f;
    // Entries of each per-level material list (levels cycle through them).
    static constexpr int LevelColorCount = 10;

    static const std::shared_ptr<Platform::Mesh>& WheelBodyMesh();
    // The glyph meshes' source (lying in x-z, stood up by -90 degrees about x).
    static const Platform::GlyphMeshBuilder& GlyphBuilder();

    // Body colour of a wheel level (from 1; below 1 reads as 1), cycling every LevelColorCount.
    static Platform::Color LevelColor(int level);
    // Plain wheels' body materials, level 1 first.
    static std::vector<std::shared_ptr<Platform::Material>> CreateWheelLevelMaterials();
    // Numbered-form wheels: body materials and their glyph materials, indexed alike.
    static std::vector<std::shared_ptr<Platform::Material>> CreateWheelNumboLevelMaterials();
    static std::vector<std::shared_ptr<Platform::Material>> CreateWheelNumboLevelSecondaryMaterials();

    // Template objects (outside the live scene) of a plain wheel (body and number label) and
    // of a numbered-form wheel (body; its glyphs come at set-up).
    static Platform::SceneObject* CreateWheelItemTemplate();
    static Platform::SceneObject* CreateWheelNumboItemTemplate();
    // Adds the glyph text builder to host with its glyph template, default material and the
    // glyph lists filled (Initialize() is still the caller's).
    static ProductionLineMeshAssigner* AddGlyphBuilder(Platform::SceneObject& host);
    // The bonus gate under parent at a local point: a frame, its "+{0}" label and particles.
    static WheelBonusGate* CreateBonusGate(Platform::SceneObject& parent, const Platform::Vector3& localPosition);
};

} // namespace Kaltro::Tallix::WheelSystem
