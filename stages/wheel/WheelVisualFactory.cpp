/*
 * Builds the wheel stage's meshes, materials and object trees from constants. The body mesh, the
 * glyph source and a few plain materials are function-local statics, made on first use and shared
 * afterwards, while each call for a level list creates new materials. The template functions hang
 * a body under a wheel object and wire its renderer into the item component; the glyph builder and
 * gate functions likewise return components with their references filled in. Changing a shared
 * mesh or material in place therefore shows on every object that uses it.
 */
#include "stages/wheel/WheelVisualFactory.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel3D.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/WheelBonusGate.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelNumboItem.h"

using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

namespace {

constexpr float Pi = 3.14159265358979f;

// Body colours by level, from a calm blue through warm colours to deep purple.
constexpr std::array<Color, WheelVisualFactory::LevelColorCount> LevelColors = {
    Color(0.30f, 0.62f, 0.95f), Color(0.25f, 0.80f, 0.55f), Color(0.98f, 0.80f, 0.25f), Color(0.98f, 0.55f, 0.20f),
    Color(0.93f, 0.30f, 0.30f), Color(0.90f, 0.35f, 0.70f), Color(0.62f, 0.40f, 0.92f), Color(0.20f, 0.75f, 0.85f),
    Color(0.60f, 0.82f, 0.25f), Color(0.45f, 0.30f, 0.75f)};

// The outline of a toothed disc: each tooth a trapezoid between root and tip radius.
std::vector<Vector2> GearOutline(int teeth, float rootRadius, float tipRadius) {
    std::vector<Vector2> points;
    // Each tooth adds four points, so 12 teeth give 48.
    points.reserve(static_cast<size_t>(teeth) * 4);
    // With 12 teeth the pitch is 30 degrees: a tooth leaves the root at 0, is at the tip from 5.4
    // to 12.6, returns to the root at 18, and the root gap runs on to 30, where the next tooth
    // starts.
    const float pitch = 2.f * Pi / static_cast<float>(teeth);
    auto at = [](float radius, float angle) { return Vector2(radius * std::cos(angle), radius * std::sin(angle)); };
    for (int i = 0; i < teeth; ++i) {
        const float a = pitch * static_cast<float>(i);
        points.push_back(at(rootRadius, a));
        points.push_back(at(tipRadius, a + pitch * 0.18f));
        points.push_back(at(tipRadius, a + pitch * 0.42f));
        points.push_back(at(rootRadius, a + pitch * 0.6f));
    }
    return points;
}

std::shared_ptr<Mesh> BuildBodyMesh() {
    auto mesh = std::make_shared<Mesh>();
    const std::vector<std::vector<Vector2>> contours = {
        GearOutline(WheelVisualFactory::WheelTeeth, WheelVisualFactory::WheelRootRadius,
                    WheelVisualFactory::WheelOuterRadius)};
    // On failure the mesh is replaced outright, so nothing a failed extrusion left in it is used.
    // The disc has the tip radius and the same depth, so the shift below fits both shapes.
    if (!MeshFactory::Extrude(contours, WheelVisualFactory::BodyDepth, *mesh, FillRule::EvenOdd, 30.f)) {
        Log::Warning("WheelVisualFactory: the toothed wheel could not be built; a plain disc is used");
        mesh = MeshFactory::Cylinder(WheelVisualFactory::WheelOuterRadius, WheelVisualFactory::BodyDepth, 32, Axis::Z);
    }
    // Pushed back so that its front face is at BodyFrontZ and the glyphs stand in front of it.
    const float shift = WheelVisualFactory::BodyFrontZ + WheelVisualFactory::BodyDepth * 0.5f;
    // The shift is 0.02 + 0.15 = 0.17, which moves a body centred on z = 0 from the span -0.15 to
    // 0.15 to the span 0.02 to 0.32.
    for (Vector3& v : mesh->EditVertices()) v.z += shift;
    // The vertices were edited directly, so the bounds have to be worked out again from their new
    // places.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    mesh->Name = "WheelBody";
    return mesh;
}

// Entry i belongs to level i + 1, which is also the number in the material's name. Body and glyph
// lists walk the same colours in the same order, so equal positions always pair up.
std::vector<std::shared_ptr<Material>> LevelMaterials(const char* name, bool glyph) {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(LevelColors.size());
    for (size_t i = 0; i < LevelColors.size(); ++i) {
        const Color& body = LevelColors[i];
        // Glyphs: a pale tint of a dark body colour, a deep shade of a light one, so the number
        // reads on its wheel.
        const float luminance = 0.299f * body.r + 0.587f * body.g + 0.114f * body.b;
        // Level 1's blue has a luminance of about 0.56, so its glyphs go 85% of the way to white,
        // roughly (0.90, 0.94, 0.99). Level 3's yellow has about 0.79, so its glyphs go 70% of the
        // way to black, roughly (0.29, 0.24, 0.08).
        const Color shade = luminance > 0.6f ? Color::Lerp(body, Color(0.f, 0.f, 0.f), 0.7f)
                                             : Color::Lerp(body, Color::White(), 0.85f);
        const Color color = glyph ? shade : body;
        auto material = Material::Create(ShaderKind::Lit, color, std::string(name) + "_" + std::to_string(i + 1));
        material->SetFloat("_Glossiness", glyph ? 0.1f : 0.45f);
        out.push_back(std::move(material));
    }
    return out;
}

// The wheel's body as a child object "Body" of a wheel template.
MeshRenderer* AddBody(SceneObject& wheel) {
    SceneObject* body = Scene::CreateTemplate("Body", &wheel);
    // One material serves the bodies of both kinds of template, in level 1's colour. To recolour a
    // single wheel, give its renderer another material instead of editing this one.
    static const std::shared_ptr<Material> plain = Material::Create(ShaderKind::Lit, LevelColors[0], "WheelBody");
    return body->AddComponent<MeshRenderer>(WheelVisualFactory::WheelBodyMesh(), plain);
}

std::shared_ptr<Mesh> GlyphShape(char32_t c) {
    const Glyph* glyph = WheelVisualFactory::GlyphBuilder().Get(c);
    // A character without a shape gets an empty mesh instead of being skipped, so the entries
    // after it in a glyph list keep their positions.
    return glyph != nullptr && glyph->Shape ? glyph->Shape : std::make_shared<Mesh>();
}

} // namespace

// Returns a reference to the one shared mesh; moving its vertices again would move every wheel's
// body.
const std::shared_ptr<Mesh>& WheelVisualFactory::WheelBodyMesh() {
    static const std::shared_ptr<Mesh> mesh = BuildBodyMesh();
    return mesh;
}

const GlyphMeshBuilder& WheelVisualFactory::GlyphBuilder() {
    // The lambda lets the options be filled in before the builder is constructed, so the builder
    // itself can stay const.
    static const GlyphMeshBuilder builder = [] {
        GlyphMeshBuilder::Options options;
        options.Plane = GlyphPlane::XZ;
        return GlyphMeshBuilder(options);
    }();
    return builder;
}

Color WheelVisualFactory::LevelColor(int level) {
    // The result is used as an array position without a further check, so LevelListIndex must
    // return a value from 0 to 9.
    const int index = WheelItem::LevelListIndex(level, LevelColors.size(), "wheel colours");
    return LevelColors[static_cast<size_t>(index)];
}

std::vector<std::shared_ptr<Material>> WheelVisualFactory::CreateWheelLevelMaterials() {
    return LevelMaterials("WheelLevel", false);
}

std::vector<std::shared_ptr<Material>> WheelVisualFactory::CreateWheelNumboLevelMaterials() {
    return LevelMaterials("WheelNumboLevel", false);
}

// Same colours as the numbered wheels' bodies, but run through the contrast rule, so this list
// must be indexed with the same level as the body list.
std::vector<std::shared_ptr<Material>> WheelVisualFactory::CreateWheelNumboLevelSecondaryMaterials() {
    return LevelMaterials("WheelNumboGlyph", true);
}

SceneObject* WheelVisualFactory::CreateWheelItemTemplate() {
    SceneObject* wheel = Scene::CreateTemplate("WheelItem");
    auto* item = wheel->AddComponent<WheelItem>();
    item->visualRenderer = AddBody(*wheel);
    SceneObject* labelObject = Scene::CreateTemplate("LevelText", wheel);
    // Puts the label in front of the body, whose front face is at z = 0.02; smaller z is nearer
    // the camera here.
    labelObject->GetTransform().SetLocalPosition(Vector3(0.f, 0.f, -0.3f));
    auto* label = labelObject->AddComponent<TextLabel3D>();
    label->FontSize = 30.f;
    label->Bold = true;
    label->OutlineColor = Color(0.f, 0.f, 0.f, 0.7f);
    label->OutlineWidth = 2.f;
    label->ReferenceDistance = 80.f;
    item->levelText = label;
    return wheel;
}

SceneObject* WheelVisualFactory::CreateWheelNumboItemTemplate() {
    SceneObject* wheel = Scene::CreateTemplate("WheelNumboItem");
    auto* item = wheel->AddComponent<WheelNumboItem>();
    // Only the body is wired: unlike the plain wheel this template has no label, because its
    // number is made of glyph meshes.
    item->visualRenderer = AddBody(*wheel);
    return wheel;
}

ProductionLineMeshAssigner* WheelVisualFactory::AddGlyphBuilder(SceneObject& host) {
    auto* assigner = host.AddComponent<ProductionLineMeshAssigner>();
    // Has to be set before the glyph template below, whose renderer starts with this same
    // material.
    assigner->defaultMaterial = Material::Create(ShaderKind::Lit, Color::White(), "WheelGlyph");
    SceneObject* glyphTemplate = Scene::CreateTemplate("WheelGlyph");
    // The renderer starts without a mesh, as the template stands for any glyph and the shape is
    // known only once a text is built.
    glyphTemplate->AddComponent<MeshRenderer>(nullptr, assigner->defaultMaterial);
    assigner->meshFilterTemplate = glyphTemplate;
    // Digits are appended in order to the new component's list, so the mesh for digit d sits at
    // position d.
    for (char32_t c = U'0'; c <= U'9'; ++c) assigner->numberMeshes.push_back(GlyphShape(c));
    for (char32_t c : {U'$', U'\u20AC', U'\u00A3', U'\u00A5'}) assigner->currencyMeshes.push_back(GlyphShape(c));
    for (char32_t c : {U'+', U'x'}) assigner->operationMeshes.push_back(GlyphShape(c));
    // Upper and lower case are separate shapes here, as with q and Q or s and S, so a look-up must
    // not fold case.
    for (char32_t c : {U'.', U'k', U'M', U'B', U't', U'q', U'Q', U's', U'S', U'o', U'n', U'd', U'u', U'D', U'T'})
        assigner->quantityMeshes.push_back(GlyphShape(c));
    return assigner;
}

WheelBonusGate* WheelVisualFactory::CreateBonusGate(SceneObject& parent, const Vector3& localPosition) {
    // Unlike the wheels, the gate is made with SceneObject::Create directly under parent, so it is
    // a working object and not a template to clone.
    SceneObject* gateObject = SceneObject::Create("WheelBonusGate", &parent);
    gateObject->GetTransform().SetLocalPosition(localPosition);
    static const std::shared_ptr<Material> frame =
        Material::Create(ShaderKind::Lit, Color(0.95f, 0.78f, 0.25f), "WheelBonusGate");
    static const std::shared_ptr<Mesh> post = MeshFactory::Box(Vector3(0.25f, 2.f, 0.25f));
    static const std::shared_ptr<Mesh> bar = MeshFactory::Box(Vector3(2.5f, 0.3f, 0.3f));
    // The posts are 0.25 wide and centred at x = -1.1 and 1.1, which leaves an opening of 1.95.
    // They reach up to y = 1, and the bar spans y = 0.95 to 1.25, so the two overlap slightly and
    // show no gap.
    const std::array<std::pair<const char*, Vector3>, 3> parts = {
        std::pair{"PostLeft", Vector3(-1.1f, 0.f, 0.f)}, std::pair{"PostRight", Vector3(1.1f, 0.f, 0.f)},
        std::pair{"Bar", Vector3(0.f, 1.1f, 0.f)}};
    for (const auto& [name, place] : parts) {
        SceneObject* piece = SceneObject::Create(name, gateObject);
        piece->GetTransform().SetLocalPosition(place);
        // The string_view makes this a comparison of the text; comparing the two char pointers
        // would depend on where the literals are stored.
        piece->AddComponent<MeshRenderer>(std::string_view(name) == "Bar" ? bar : post, frame);
    }
    auto* gate = gateObject->AddComponent<WheelBonusGate>();
    SceneObject* labelObject = SceneObject::Create("BonusValueText", gateObject);
    // The bar's top is at y = 1.25 and its front at z = -0.15, so the label stands above and in
    // front of it.
    labelObject->GetTransform().SetLocalPosition(Vector3(0.f, 1.8f, -0.3f));
    auto* label = labelObject->AddComponent<TextLabel3D>();
    label->FontSize = 34.f;
    label->Bold = true;
    label->TextColor = Color(1.f, 0.92f, 0.4f);
    label->OutlineColor = Color(0.f, 0.f, 0.f, 0.7f);
    label->OutlineWidth = 2.f;
    label->ReferenceDistance = 80.f;
    gate->bonusValueText = label;
    SceneObject* sparkObject = SceneObject::Create("GateParticle", gateObject);
    auto* sparks = sparkObject->AddComponent<ParticleSystem>();
    sparks->Main.Duration = 0.4f;
    // Without looping, play on awake or a steady rate, the particles come only from the burst,
    // once each time the effect is started.
    sparks->Main.Looping = false;
    sparks->Main.PlayOnAwake = false;
    sparks->Main.StartLifetime = ParticleSystem::Range(0.3f, 0.6f);
    sparks->Main.StartSpeed = ParticleSystem::Range(2.f, 4.f);
    sparks->Main.StartSize = ParticleSystem::Range(0.1f, 0.2f);
    sparks->Main.StartColor = Color(1.f, 0.9f, 0.4f);
    sparks->Main.MaxParticles = 40;
    sparks->Emission.RateOverTime = 0.f;
    sparks->Emission.Bursts = {ParticleSystem::Burst{0.f, 24, 1, 0.01f}};
    sparks->Shape.Type = ParticleSystem::ShapeType::Sphere;
    sparks->Shape.Radius = 0.5f;
    sparks->SizeOverLifetime.Enabled = true;
    // Hands the effect to the gate component, which owns the moment of playing it; the spawner's
    // gate callback reaches it through PlayParticle.
    gate->gateParticle = sparks;
    return gate;
}

} // namespace Kaltro::Tallix::WheelSystem
