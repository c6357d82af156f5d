#pragma once
// ProductionLineMeshAssigner: the wheel stage's glyph text builder. It holds the glyph meshes
// (numerals, currency signs, operation signs, the decimal point and the magnitude letters),
// maps the characters of a UTF-8 text to them and lays the text out as a row of glyph objects
// under a parent: every glyph takes the same step (the row's width over its glyph count),
// left-, centre- or right-justified, with one scale and one material. Used for the numbers on
// numbered-form wheels and on the production line's dummy numbers.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ProductionLineMeshAssigner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ProductionLineMeshAssigner)

    enum class Justify { Left = 0, Center = 1, Right = 2 };
    enum class Currency { Dollar = 0, Euro = 1 };
    enum class Operation { Addition = 0, Multiplication = 1 };
    enum class Quantity { Thousand = 0, Million = 1 };

    // Scene values: the glyph object template (a template object with a MeshRenderer), the
    // material used when none is given, and the glyph meshes.
    Platform::Ref<Platform::SceneObject> meshFilterTemplate;
    std::shared_ptr<Platform::Material> defaultMaterial;
    std::vector<std::shared_ptr<Platform::Mesh>> numberMeshes;    // "0".."9" (10)
    std::vector<std::shared_ptr<Platform::Mesh>> currencyMeshes;  // $ € £ ¥ (4)
    std::vector<std::shared_ptr<Platform::Mesh>> operationMeshes; // + x (2)
    // "." k M B t q Q s S o n d u D T (15)
    std::vector<std::shared_ptr<Platform::Mesh>> quantityMeshes;

    bool IsInitialized = false;

    // Builds the glyph table from the four lists (a missing list entry leaves its characters
    // without a glyph, with one error line).
    void Initialize();
    // Character code -> glyph mesh. Code 128 and U+20AC are both the euro sign.
    const std::unordered_map<int, std::shared_ptr<Platform::Mesh>>& IntMeshDict() const { return _intMeshDict; }
    // The glyph of a code point; nullptr when it has none.
    const Platform::Mesh* FindMesh(char32_t code) const;

    // Builds the glyph row of a UTF-8 text under parent (characters without a glyph are
    // skipped). Nothing for an empty or white-space text or before Initialize. material: none
    // gives defaultMaterial. Returns the number of glyph objects made.
    int CreateMesh(Platform::Transform& parent, std::string_view text,
                   const std::shared_ptr<Platform::Material>& material, Justify justify, float scale);
    // Removes a previous row: when parent has children its world rotation becomes identity,
    // then every child is destroyed (at the end of the frame).
    void DestroyAllChildObjects(Platform::Transform& parent);
    // The first glyph's x: Left step - W, Center (step - W) / 2, Right 0.
    static float FindStartingPointOnX(Justify justify, float rowWidth, float step);
    static void SetMeshTransformScale(Platform::SceneObject& glyph, float scale);
    // The glyph's renderer takes the material (defaultMaterial for none); nothing without a renderer.
    void SetMeshMaterial(Platform::SceneObject& glyph, const std::shared_ptr<Platform::Material>& material);

    // Builders from the glyph lists, laid out like a text with the default material.
    int CreateNumeralMesh(Platform::Transform& parent, int numeral, Justify justify, float scale);
    int CreateCurrencyMesh(Platform::Transform& parent, Currency currency, Justify justify, float scale);
    int CreateOperationMesh(Platform::Transform& parent, Operation operation, Justify justify, float scale);
    int CreateQuantityMesh(Platform::Transform& parent, Quantity quantity, Justify justify, float scale);
    // A text's row fitted into a box: common scale = box width / max(row width, greatest glyph
    // depth), glyphs laid flat (-90 degrees about x), default material, centred.
    int CreateMeshFitted(Platform::Transform& parent, std::string_view text, const Platform::Vector3& boxSize);

    void OnCloned(const Platform::CloneContext& context) override;

private:
    int BuildRow(Platform::Transform& parent, const std::shared_ptr<Platform::Material>& material, Justify justify,
                 float scale, bool layFlat);
    int CreateFromList(Platform::Transform& parent, const std::vector<std::shared_ptr<Platform::Mesh>>& list,
                       int index, Justify justify, float scale);

    std::unordered_map<int, std::shared_ptr<Platform::Mesh>> _intMeshDict;
    std::vector<std::shared_ptr<Platform::Mesh>> _meshes; // the glyphs of the row being built
    std::u32string _decoded;
};
