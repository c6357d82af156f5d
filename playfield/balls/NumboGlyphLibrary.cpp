#include "playfield/balls/NumboGlyphLibrary.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Vector3.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/GlyphImpostor.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboVisual.h"

using namespace Platform;

namespace {

// The character whose glyph mesh each index draws.
constexpr char32_t IndexCharacters[NumboGlyphLibrary::GlyphCount] = {
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'-', U'$', U'\u20AC', U'\u00A3', U'\u00A5',
    U'.', U'k', U'M', U'B', U't', U'q', U'Q', U's', U'S', U'o', U'n', U'd', U'u', U'D', U'T'};

const GlyphMeshBuilder& Builder() {
    static const GlyphMeshBuilder builder = [] {
        // Balls never turn and their glyphs stay small on screen: no back face, and curves no
        // finer than the glyph's size needs (the same bounds and front as solid glyphs).
        return GlyphMeshBuilder(GlyphMeshBuilder::Facing(GlyphPlane::XZ));
    }();
    return builder;
}

} // namespace

int NumboGlyphLibrary::CharIndex(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    switch (c) {
    case U'-': return 10;
    case U'$': return 11;
    case 128:
    case U'\u20AC':
    case U'e': return 12;
    case 163:
    case U'p': return 13;
    case 165:
    case U'y': return 14;
    case U'.': return 15;
    case U'k': return 16;
    case U'M': return 17;
    case U'B': return 18;
    case U't': return 19;
    case U'q': return 20;
    case U'Q': return 21;
    case U's': return 22;
    case U'S': return 23;
    case U'o': return 24;
    case U'n': return 25;
    case U'd': return 26;
    case U'u': return 27;
    case U'D': return 28;
    case U'T': return 29;
    default: return -1;
    }
}

const std::shared_ptr<Mesh>& NumboGlyphLibrary::GlyphMesh(int index) {
    static const std::array<std::shared_ptr<Mesh>, GlyphCount> meshes = [] {
        std::array<std::shared_ptr<Mesh>, GlyphCount> out{};
        for (int i = 0; i < GlyphCount; ++i) {
            const Glyph* glyph = Builder().Get(IndexCharacters[i]);
            out[static_cast<size_t>(i)] = glyph != nullptr && glyph->Shape ? glyph->Shape : std::make_shared<Mesh>();
        }
        // In the window each glyph is drawn as a quad with its look baked into one atlas (the
        // face toward +y, read with +x to the right and its top toward +z); the meshes stay
        // for the layout, the colliders and the particles.
        static GlyphImpostorAtlas atlas(Vector3::Up(), Vector3::Right(), Vector3::Forward());
        for (const auto& mesh : out)
            if (mesh->VertexCount() > 0) atlas.Add(mesh);
        return out;
    }();
    static const std::shared_ptr<Mesh> none;
    if (index < 0 || index >= GlyphCount) return none;
    return meshes[static_cast<size_t>(index)];
}

const std::array<SceneObject*, NumboGlyphLibrary::GlyphCount>& NumboGlyphLibrary::Templates() {
    static std::array<SceneObject*, GlyphCount> templates{};
    static std::array<Ref<SceneObject>, GlyphCount> alive{};
    bool allAlive = true;
    for (const auto& r : alive) allAlive = allAlive && r.Get() != nullptr;
    if (allAlive) return templates;
    static const std::shared_ptr<Material> material = Material::Create(ShaderKind::Lit, Color::White(), "NumboGlyph");
    for (int i = 0; i < GlyphCount; ++i) {
        SceneObject* glyph = Scene::CreateTemplate("NumboGlyph_" + std::to_string(i));
        auto* renderer = glyph->AddComponent<MeshRenderer>(GlyphMesh(i), material);
        auto* visual = glyph->AddComponent<NumboVisual>();
        visual->meshRenderer = renderer;
        templates[static_cast<size_t>(i)] = glyph;
        alive[static_cast<size_t>(i)] = Ref<SceneObject>(glyph);
    }
    return templates;
}
