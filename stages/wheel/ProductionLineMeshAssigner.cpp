/*
 * Turns a text, or one glyph chosen by index, into a row of mesh objects under a parent.
 * Initialize fills a table from character code to mesh; the text builders decode through it into
 * _meshes, the single-glyph builders take a mesh straight from its list, and BuildRow lays out
 * whatever _meshes then holds. _meshes and _decoded are scratch storage reused between calls, so
 * an instance builds one row at a time. The builders leave earlier children in place, so a caller
 * replacing a number calls DestroyAllChildObjects first.
 */
#include "stages/wheel/ProductionLineMeshAssigner.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// The characters of quantityMeshes, in list order.
constexpr char32_t QuantityCharacters[] = {U'.', U'k', U'M', U'B', U't', U'q', U'Q', U's',
                                           U'S', U'o', U'n', U'd', U'u', U'D', U'T'};
constexpr char32_t EuroSign = 0x20AC;
constexpr char32_t OneByteEuro = 128;

// Only ASCII white space counts. Other blank characters get past this test, but without a table
// entry they add no glyph.
bool IsWhiteSpaceOnly(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

} // namespace

void ProductionLineMeshAssigner::Initialize() {
    _intMeshDict.clear();
    // The false result stops the calling loop, so a gap ends its list: with no mesh at index 3 of
    // numberMeshes, the digits 3 to 9 stay unmapped even if later entries exist, and one error is
    // logged.
    auto add = [this](const std::vector<std::shared_ptr<Mesh>>& list, size_t index, char32_t code,
                      const char* listName) {
        if (index >= list.size() || !list[index]) {
            Log::Error(std::string("ProductionLineMeshAssigner: ") + listName + " has no mesh at " +
                       std::to_string(index));
            return false;
        }
        _intMeshDict[static_cast<int>(code)] = list[index];
        return true;
    };
    for (size_t i = 0; i < 10; ++i)
        if (!add(numberMeshes, i, static_cast<char32_t>(U'0' + i), "numberMeshes")) break;
    // The short-circuit chain stops at the first missing currency in the same way: without the
    // euro mesh, the pound and yen are not mapped either.
    if (add(currencyMeshes, 0, U'$', "currencyMeshes") && add(currencyMeshes, 1, OneByteEuro, "currencyMeshes")) {
        _intMeshDict[static_cast<int>(EuroSign)] = currencyMeshes[1];
        if (add(currencyMeshes, 2, 163, "currencyMeshes")) add(currencyMeshes, 3, 165, "currencyMeshes");
    }
    // operationMeshes is not entered in the table, so a text such as "+5" shows only the 5; the
    // signs are reached through CreateOperationMesh.
    for (size_t i = 0; i < std::size(QuantityCharacters); ++i)
        if (!add(quantityMeshes, i, QuantityCharacters[i], "quantityMeshes")) break;
    _meshes.reserve(16);
    IsInitialized = true;
}

// The pointer is borrowed; the table and the mesh lists share ownership of the mesh.
const Mesh* ProductionLineMeshAssigner::FindMesh(char32_t code) const {
    auto it = _intMeshDict.find(static_cast<int>(code));
    return it == _intMeshDict.end() ? nullptr : it->second.get();
}

int ProductionLineMeshAssigner::CreateMesh(Transform& parent, std::string_view text,
                                           const std::shared_ptr<Material>& material, Justify justify, float scale) {
    if (text.empty() || IsWhiteSpaceOnly(text)) return 0;
    // The stage initialises the builder with its spawner; a builder used before that builds
    // its table now rather than drawing nothing.
    if (!IsInitialized) Initialize();
    _meshes.clear();
    GlyphMeshBuilder::DecodeUtf8(text, _decoded);
    for (char32_t code : _decoded) {
        // A character without a glyph takes no room either: the row closes up over it, because the
        // width and step are computed from _meshes alone.
        auto it = _intMeshDict.find(static_cast<int>(code));
        if (it != _intMeshDict.end()) _meshes.push_back(it->second);
    }
    return BuildRow(parent, material, justify, scale, false);
}

int ProductionLineMeshAssigner::BuildRow(Transform& parent, const std::shared_ptr<Material>& material,
                                         Justify justify, float scale, bool layFlat) {
    if (_meshes.empty()) return 0;
    SceneObject* glyphTemplate = meshFilterTemplate.Get();
    if (glyphTemplate == nullptr) {
        Log::Error("ProductionLineMeshAssigner: no glyph template, the row is not built");
        return 0;
    }
    float rowWidth = 0.f;
    for (const auto& mesh : _meshes) rowWidth += mesh->GetBounds().Size().x * scale;
    // The step is the average glyph width. Widths 1, 2 and 3 at scale 1 give a row width of 6 and
    // a step of 2, so a centred row has its glyphs at x = -2, 0 and 2.
    const float step = rowWidth / static_cast<float>(_meshes.size());
    const float x0 = FindStartingPointOnX(justify, rowWidth, step);
    const Quaternion flat = Quaternion::Euler(-90.f, 0.f, 0.f);
    for (size_t i = 0; i < _meshes.size(); ++i) {
        SceneObject* glyph = Scene::Instantiate(*glyphTemplate, &parent.Object());
        if (glyph == nullptr) continue;
        Transform& t = glyph->GetTransform();
        // The position passes through the parent's transform, so the parent's rotation and scale
        // shape the row, while the glyph itself starts aligned to the world axes.
        t.SetPositionAndRotation(parent.TransformPoint(Vector3(x0 + step * static_cast<float>(i), 0.f, 0.f)),
                                 Quaternion::Identity());
        // A local rotation replaces the world one just set, so flat glyphs follow the parent's
        // orientation.
        if (layFlat) t.SetLocalRotation(flat);
        if (MeshRenderer* renderer = glyph->GetComponent<MeshRenderer>()) renderer->SetMesh(_meshes[i]);
        SetMeshTransformScale(*glyph, scale);
        SetMeshMaterial(*glyph, material);
    }
    return static_cast<int>(_meshes.size());
}

// The forward loop relies on destruction being deferred: if children left the list at once, the
// indices would shift and some would be skipped. Until the frame ends, a row built right
// afterwards coexists with the old one.
void ProductionLineMeshAssigner::DestroyAllChildObjects(Transform& parent) {
    if (parent.ChildCount() == 0) return;
    parent.SetRotation(Quaternion::Identity());
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (Transform* child = parent.GetChild(i)) child->Object().Destroy();
}

// For a row width of 6 and a step of 2, Left starts at -4 and ends at 0, Center runs from -2 to 2,
// and Right starts at 0 and ends at 4. The origin is therefore the last, middle or first glyph
// position.
float ProductionLineMeshAssigner::FindStartingPointOnX(Justify justify, float rowWidth, float step) {
    switch (justify) {
    case Justify::Left: return step - rowWidth;
    case Justify::Center: return (step - rowWidth) / 2.f;
    case Justify::Right: return 0.f;
    }
    return 0.f;
}

void ProductionLineMeshAssigner::SetMeshTransformScale(SceneObject& glyph, float scale) {
    glyph.GetTransform().SetLocalScale(Vector3(scale, scale, scale));
}

void ProductionLineMeshAssigner::SetMeshMaterial(SceneObject& glyph, const std::shared_ptr<Material>& material) {
    MeshRenderer* renderer = glyph.GetComponent<MeshRenderer>();
    if (renderer == nullptr) return;
    renderer->SetSharedMaterial(material ? material : defaultMaterial);
}

// Works without Initialize, since it reads the list and not the table. The index is tested for a
// negative value before the cast to size_t, which would turn it into a huge number.
int ProductionLineMeshAssigner::CreateFromList(Transform& parent, const std::vector<std::shared_ptr<Mesh>>& list,
                                               int index, Justify justify, float scale) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
        Log::Error("ProductionLineMeshAssigner: no glyph mesh at " + std::to_string(index));
        return 0;
    }
    _meshes.clear();
    _meshes.push_back(list[static_cast<size_t>(index)]);
    return BuildRow(parent, nullptr, justify, scale, false);
}

int ProductionLineMeshAssigner::CreateNumeralMesh(Transform& parent, int numeral, Justify justify, float scale) {
    return CreateFromList(parent, numberMeshes, numeral, justify, scale);
}

// The enum value is used directly as the list index, so the order of currencyMeshes must match
// Currency.
int ProductionLineMeshAssigner::CreateCurrencyMesh(Transform& parent, Currency currency, Justify justify,
                                                   float scale) {
    return CreateFromList(parent, currencyMeshes, static_cast<int>(currency), justify, scale);
}

int ProductionLineMeshAssigner::CreateOperationMesh(Transform& parent, Operation operation, Justify justify,
                                                    float scale) {
    return CreateFromList(parent, operationMeshes, static_cast<int>(operation), justify, scale);
}

int ProductionLineMeshAssigner::CreateQuantityMesh(Transform& parent, Quantity quantity, Justify justify,
                                                   float scale) {
    return CreateFromList(parent, quantityMeshes, static_cast<int>(quantity), justify, scale);
}

// Measures the row at scale 1 first, then scales it so that its larger extent equals boxSize.x;
// the box's other two sizes are not read. Glyph widths 1 and 3 with depth 1 and a box width of 2
// give 2 / 4 = 0.5.
int ProductionLineMeshAssigner::CreateMeshFitted(Transform& parent, std::string_view text, const Vector3& boxSize) {
    if (text.empty() || IsWhiteSpaceOnly(text)) return 0;
    if (!IsInitialized) Initialize();
    _meshes.clear();
    GlyphMeshBuilder::DecodeUtf8(text, _decoded);
    float rowWidth = 0.f, depth = 0.f;
    for (char32_t code : _decoded) {
        auto it = _intMeshDict.find(static_cast<int>(code));
        if (it == _intMeshDict.end()) continue;
        _meshes.push_back(it->second);
        const Vector3 size = it->second->GetBounds().Size();
        rowWidth += size.x;
        depth = std::max(depth, size.z);
    }
    const float larger = std::max(rowWidth, depth);
    // A row of empty meshes has no size to fit: it keeps scale 1.
    const float scale = larger > 1e-6f ? boxSize.x / larger : 1.f;
    return BuildRow(parent, nullptr, Justify::Center, scale, true);
}

// The template is the one scene reference held here; meshes and materials are shared with the
// source through their shared_ptrs.
void ProductionLineMeshAssigner::OnCloned(const CloneContext& context) { context.Remap(meshFilterTemplate); }
