#pragma once
// NumboController: the numbered ball that draws its number as a centred row of glyph
// objects, one per character, coloured by the size of the number (negative numbers use the
// negative material). The glyph objects are slots by position in the row: a redraw switches
// a slot's mesh to the character it now shows, switches off the slots beyond the text and
// keeps them, and makes a new slot only when the text is longer than any shown before; an
// unchanged text is not redrawn at all. So a ball's count-ups and count-downs make nothing.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboGlyphLibrary.h"
#include "playfield/balls/NumboVisual.h"

class NumboController : public NumboControllerBase {
public:
    PLATFORM_CLONEABLE(NumboController)

    NumboController() = default;
    NumboController(const NumboController& other);

    // Glyph templates by glyph index (NumboGlyphLibrary::Templates() by default).
    std::array<Platform::SceneObject*, NumboGlyphLibrary::GlyphCount> numboVisualTemplates{};
    // Glyph slots: the ones in use first, in text order; spare inactive ones after them.
    std::vector<Platform::Ref<NumboVisual>> ActiveNumboVisuals;
    // The widest the glyph row may be, in the ball's own units (0: any width). A wider row is
    // drawn smaller (the visual parent is scaled down), so that a long number stays on its
    // ball instead of running over its neighbours.
    float maxRowWidth = 0.f;
    Platform::Event<NumboVisual*> OnNumboVisualCreated;
    // Adds the rope add-on to a glyph ball at its initialisation while EnableNumboRopeCollision
    // is on (installed by the rope showcase's components; none: no add-on).
    using AddOnInstaller = void (*)(NumboController&);
    static void SetRopeAddOnInstaller(AddOnInstaller installer) { s_ropeAddOnInstaller = installer; }

    // The text drawn for a shown number: currency sign then the kilo text, a leading minus
    // moved before the sign.
    static std::string NumberText(float number);
    // The text drawn now ("" before the first draw).
    const std::string& ShownText() const { return _shownText; }
    int ActiveGlyphCount() const { return _activeCount; }
    // Glyph objects made so far.
    int CreatedGlyphCount() const { return static_cast<int>(ActiveNumboVisuals.size()); }
    // The row's total width at the last layout, before RowScale.
    float RowWidth() const { return _rowWidth; }
    // The scale of the visual parent that fits the row into maxRowWidth (1 when it fits).
    float RowScale() const { return _rowScale; }

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize(float startNumber) override;
    void OnNumboNumberChanged(float number) override;
    void OnBumperCollision() override {}

    // Rebuilds the row for the text; false (error line) when a character has no glyph.
    bool Rebuild(const std::string& text);
    // The slot at position showing the glyph index (its mesh switched when it showed
    // another), made when the row has no slot there yet.
    NumboVisual* GetExistingNumboVisualOrCreateNew(int index, int position);
    // The mesh of a glyph index: the template's own, else the library's.
    const std::shared_ptr<Platform::Mesh>& GlyphMesh(int index) const;
    NumboVisual* CreateNumboVisual(int index);
    void Layout();
    const std::shared_ptr<Platform::Material>& CurrentNumberMaterial();

private:
    static inline AddOnInstaller s_ropeAddOnInstaller = nullptr;
    std::string _shownText;
    std::u32string _decoded;
    std::vector<Platform::MeshRenderer*> _activeNumboMeshRenderers;
    int _activeCount = 0;
    float _rowWidth = 0.f;
    float _rowScale = 1.f;
    float _lastShownNumber = 0.f;
    bool _hasShownNumber = false;
    int _materialNumber = 0;
    bool _materialNegative = false;
    std::shared_ptr<Platform::Material> _cachedMaterial;
    std::shared_ptr<Platform::Material> _drawnMaterial;
};
