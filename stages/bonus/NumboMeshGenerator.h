#pragma once
// NumboMeshGenerator: draws a number in the bonus level as a row of solid glyph meshes, one
// mesh per character of the currency sign and the abbreviated number, centred on the
// object's origin and painted with one material. The glyph meshes it makes are pooled and
// reused for every later text (a rebuild only activates, moves and repaints them), and the
// shown number can be counted up from one value to another. For an operation object it
// instead makes the operation visual (sign and number on a bumper form).
//
// The glyph templates come from the generator's own table of 31 glyphs ("0".."9", the
// currency signs, ".", "+", "x" and the quantity letters) plus a minus glyph, so a negative
// number keeps its sign.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

class NumboVisual;
class OperationNumboVisual;

namespace Kaltro::Tallix::BonusLevel {

class NumboMeshGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboMeshGenerator)

    // The glyph table: indices 0..30; the minus glyph sits beside them at 31.
    static constexpr int GlyphCount = 31;
    static constexpr int MinusGlyphIndex = 31;
    static constexpr int TemplateCount = 32;
    // Length of the count-up, seconds.
    static constexpr float IncreaseDuration = 0.15f;

    // One glyph template per glyph index (a NumboVisual with its mesh renderer); empty
    // slots are taken from the shared table (Templates()) on initialisation.
    std::vector<Platform::Ref<Platform::SceneObject>> numboVisualTemplates;
    // The operation visual's template; the shared one (OperationNumboVisual::Template()) when none.
    Platform::Ref<Platform::SceneObject> operationNumboVisual;

    // Every glyph mesh made here: the shown ones first, in text order, then the waiting ones.
    std::vector<Platform::Ref<NumboVisual>> ActiveNumboVisuals;
    Platform::Ref<OperationNumboVisual> ActiveOperationNumboVisual;
    std::shared_ptr<Platform::Material> DefaultMaterial;
    std::vector<std::shared_ptr<Platform::Material>> DefaultMaterials;
    int Number = 0;
    bool IsInitialized = false;
    std::string Operation;

    // The shared glyph templates (template objects made once with the platform's glyph
    // mesh builder, kept outside the live scene), by glyph index.
    static const std::array<Platform::SceneObject*, TemplateCount>& Templates();

    // A number object or the player: glyph rows painted with defaultMaterial.
    void Initialize(std::shared_ptr<Platform::Material> defaultMaterial, int number);
    // Paints the shown row in one material and keeps it as the row's material, so a later
    // rebuild stays in it.
    void SetRowMaterial(const std::shared_ptr<Platform::Material>& material);
    // An operation object: the operation visual with the sign and number.
    void Initialize(std::vector<std::shared_ptr<Platform::Material>> defaultMaterials, int number,
                    std::string operation);

    // Counts the shown number up (or down) from firstNumber to lastNumber in 0.15 s; a
    // running count-up is replaced.
    void NumboNumberIncrease(int firstNumber, int lastNumber);
    // Shows an amount at once (stops a running count-up).
    void ShowAmount(float amount);

    // The glyph index of a character (code point); -1 when it has none (CreateGlyphs
    // reports such a character once per generator and leaves it out).
    static int CharIndex(char32_t character);
    // The character a glyph index draws (0 for a bad index).
    static char32_t IndexCharacter(int index);

    // The characters of the text for an amount: the currency sign, the operation, then the
    // abbreviated amount; a negative amount starts with a minus. Written into out (reused).
    void GlyphText(float amount, std::u32string& out) const;
    // Rebuilds the row for the characters.
    void CreateGlyphs(std::u32string_view characters);
    // The mesh for character number position of the row (taken from the pool or made).
    NumboVisual* GetNumboVisual(char32_t character, size_t position);
    NumboVisual* CreateNumboVisual(int index);
    void CloseOldMesh();
    void PlaceGlyphs(float totalSize);
    void ChangeMaterial();
    void CreateOperationNumbo();

    // What is shown now, as UTF-8 (for checks and logs).
    std::string ShownText() const;
    // How many meshes are shown (the first ones of ActiveNumboVisuals).
    int ShownCount() const { return _shownCount; }
    bool IsCounting() const;
    float TotalSize() const { return _totalSize; }

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void FillMissingTemplates();
    void DestroyMeshes();
    float TemplateWidth(int index) const;
    void ReportMissing(char32_t character);
    void ApplyIncrease(float factor);

    float _totalSize = 0.f;
    Platform::SequenceHandle _increaseSequence;
    int _increaseFirst = 0, _increaseLast = 0;
    float _increaseFactor = 0.f;
    std::u32string _text;     // reused for every rebuild
    int _shownCount = 0;
    // Characters already reported as missing (each is logged once).
    std::array<char32_t, 8> _reported{};
    int _reportedCount = 0;
};

} // namespace Kaltro::Tallix::BonusLevel
