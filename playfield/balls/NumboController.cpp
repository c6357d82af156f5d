/*
 * Shows a number as a row of glyph objects. OnInitialize adopts the glyphs already under the
 * visual parent, forgets what was shown and draws the start number through OnNumboNumberChanged.
 * That method compares number, text and material with the last drawing and does the least needed:
 * nothing, a change of material, or Rebuild, which reuses glyphs by position, creates missing ones
 * and ends in Layout. After a rebuild the row holds the shown glyphs first and switched-off spares
 * behind them, with _activeCount as the border.
 */
#include "playfield/balls/NumboController.h"

#include <utility>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboLinks.h"

using namespace Platform;

// What was last drawn (text, number, material) is not copied; OnInitialize resets it for the new
// ball.
NumboController::NumboController(const NumboController& other)
    : NumboControllerBase(other), numboVisualTemplates(other.numboVisualTemplates), ActiveNumboVisuals(other.ActiveNumboVisuals),
      maxRowWidth(other.maxRowWidth) {}

void NumboController::OnCloned(const CloneContext& context) {
    NumboControllerBase::OnCloned(context);
    // Until this step the copied references still name the glyphs of the ball that was cloned.
    for (auto& glyph : ActiveNumboVisuals) context.Remap(glyph);
}

std::string NumboController::NumberText(float number) {
    const std::string_view sign = GenericUtilities::CurrencyType(Configs().CurrencyType);
    std::string kilo = NumboLinks::KiloFormatNumber(number);
    std::string text;
    text.reserve(sign.size() + kilo.size());
    // A minus sign goes before the currency sign.
    if (!sign.empty() && !kilo.empty() && kilo[0] == '-') {
        // With the sign "$", "-5" becomes "-$5". Without a currency sign the text is taken whole
        // by the other branch.
        text.push_back('-');
        text.append(sign);
        text.append(kilo, 1, std::string::npos);
    } else {
        text.append(sign);
        text.append(kilo);
    }
    return text;
}

void NumboController::OnInitialize(float startNumber) {
    // Glyphs copied along with the object (a clone, or glyphs placed in the template) are
    // kept as spares instead of being destroyed and made again.
    std::vector<Ref<NumboVisual>> adopted;
    if (SceneObject* parent = visualParent.Get()) {
        for (const auto& child : parent->Children()) {
            if (child->IsDestroyed()) continue;
            if (NumboVisual* visual = child->GetComponent<NumboVisual>()) {
                // A glyph not yet initialised keeps its own index, which later redraws compare
                // with the wanted one to decide whether its mesh must change.
                if (!visual->IsInitialized) visual->Initialize(visual->VisualIndex);
                adopted.emplace_back(visual);
            } else {
                // Children that are not glyphs are removed, so the visual parent cannot hold
                // anything that should outlast initialisation.
                child->Destroy();
            }
        }
    }
    // The list is made anew from the children and replaces any references copied with the ball.
    // Without a visual parent the row starts empty.
    ActiveNumboVisuals = std::move(adopted);
    // Room for the longest texts, made with the ball rather than during its counts.
    _decoded.reserve(16);
    _activeNumboMeshRenderers.reserve(16);
    _activeCount = 0;
    for (auto& glyph : ActiveNumboVisuals)
        if (NumboVisual* v = glyph.Get()) {
            if (v->Object().ActiveSelf()) ++_activeCount;
        }
    // Order: active first (they may be reused without being switched).
    std::stable_partition(ActiveNumboVisuals.begin(), ActiveNumboVisuals.end(), [](const Ref<NumboVisual>& g) {
        return g.Get() != nullptr && g->Object().ActiveSelf();
    });
    // The adopted glyphs may show any text, so the remembered text and number are dropped;
    // otherwise the draw at the end could take the row for up to date and skip the rebuild.
    _shownText.clear();
    _hasShownNumber = false;
    _cachedMaterial.reset();
    _drawnMaterial.reset();
    if (Configs().DisableNumboControllersInteractWithEachOther) SwitchLayerForCollision(true);
    _activeNumboMeshRenderers.clear();
    // Before the first draw, so that the add-on hears of every glyph made for this ball.
    if (s_ropeAddOnInstaller != nullptr && Configs().EnableNumboRopeCollision) s_ropeAddOnInstaller(*this);
    OnNumboNumberChanged(startNumber);
}

// The result refers to _numberDefaultMaterial, which the next call assigns again, so a caller that
// keeps the reference sees the newer material.
const std::shared_ptr<Material>& NumboController::CurrentNumberMaterial() {
    // The ball's own number picks the material (not the number shown during a count).
    const bool negative = Number < 0.f;
    if (negative) {
        if (negativeMaterial) {
            _numberDefaultMaterial = negativeMaterial;
            return _numberDefaultMaterial;
        }
    }
    // Without a negative material, -7 is looked up as 0. The lookup is repeated only when this
    // value or the sign changes, not at each redraw.
    const int value = negative ? 0 : NumberConvert::SaturatingToInt32(Number);
    if (!_cachedMaterial || value != _materialNumber || negative != _materialNegative) {
        _cachedMaterial = NumboLinks::MaterialForNumber(value);
        _materialNumber = value;
        _materialNegative = negative;
    }
    _numberDefaultMaterial = _cachedMaterial;
    return _numberDefaultMaterial;
}

void NumboController::OnNumboNumberChanged(float number) {
    const std::shared_ptr<Material>& material = CurrentNumberMaterial();
    const bool sameNumber = _hasShownNumber && number == _lastShownNumber;
    // Both must match, because the material follows Number and can change while the number shown
    // stays the same.
    if (sameNumber && material == _drawnMaterial) return;
    if (!sameNumber) {
        std::string text = NumberText(number);
        _lastShownNumber = number;
        _hasShownNumber = true;
        // Different numbers can format to the same text. The glyphs then stay and control falls
        // through to the change of material.
        if (text != _shownText) {
            // The number is already recorded here, so after a failed rebuild the same number is
            // not tried, or logged, again on the next call.
            if (!Rebuild(text)) return;
            _shownText = std::move(text);
            if (Configs().DisableNumboControllersInteractWithEachOther) SwitchLayerForCollision(true);
            return;
        }
    }
    // Same text, new material: only the material changes.
    for (MeshRenderer* renderer : _activeNumboMeshRenderers)
        if (renderer != nullptr && renderer->SharedMaterial() != material) renderer->SetSharedMaterial(material);
    _drawnMaterial = material;
}

bool NumboController::Rebuild(const std::string& text) {
    GlyphMeshBuilder::DecodeUtf8(text, _decoded);
    // All characters are checked before any glyph is touched, so a text with an unknown one leaves
    // the old row whole.
    for (char32_t c : _decoded) {
        if (NumboGlyphLibrary::CharIndex(c) < 0) {
            Log::Error("NumboController has no glyph for a character of \"" + text + "\"; the number is not redrawn");
            return false;
        }
    }
    const std::shared_ptr<Material>& material = CurrentNumberMaterial();
    const int count = static_cast<int>(_decoded.size());
    for (int i = 0; i < count; ++i) {
        const int index = NumboGlyphLibrary::CharIndex(_decoded[static_cast<size_t>(i)]);
        // Glyphs are matched by position: from "99" to "100" the first two change their mesh to 1
        // and 0, and the third comes from a spare or is created. Going on to "7" changes the first
        // and switches the other two off.
        NumboVisual* glyph = GetExistingNumboVisualOrCreateNew(index, i);
        if (glyph == nullptr) return false;
        if (MeshRenderer* renderer = glyph->meshRenderer.Get())
            if (renderer->SharedMaterial() != material) renderer->SetSharedMaterial(material);
    }
    // Glyphs beyond the text are switched off and kept for later redraws.
    for (int i = count; i < static_cast<int>(ActiveNumboVisuals.size()); ++i)
        if (NumboVisual* v = ActiveNumboVisuals[static_cast<size_t>(i)].Get())
            if (v->Object().ActiveSelf()) v->Object().SetActive(false);
    // Set before Layout, which measures and places exactly this many glyphs.
    _activeCount = count;
    _drawnMaterial = material;
    Layout();
    return true;
}

// The mesh of this ball's own template comes first. A missing template, component or mesh, or an
// index out of range, leads to the library's mesh.
const std::shared_ptr<Mesh>& NumboController::GlyphMesh(int index) const {
    if (index >= 0 && index < NumboGlyphLibrary::GlyphCount)
        if (const SceneObject* source = numboVisualTemplates[static_cast<size_t>(index)])
            if (const NumboVisual* visual = source->GetComponent<NumboVisual>())
                if (const MeshRenderer* renderer = visual->meshRenderer.Get())
                    if (renderer->GetMesh()) return renderer->GetMesh();
    return NumboGlyphLibrary::GlyphMesh(index);
}

NumboVisual* NumboController::GetExistingNumboVisualOrCreateNew(int index, int position) {
    const size_t at = static_cast<size_t>(position);
    NumboVisual* glyph = at < ActiveNumboVisuals.size() ? ActiveNumboVisuals[at].Get() : nullptr;
    if (glyph == nullptr) {
        glyph = CreateNumboVisual(index);
        if (glyph == nullptr) return nullptr;
        // A slot lost to something else is replaced in place; otherwise the row grows by one.
        if (at < ActiveNumboVisuals.size()) ActiveNumboVisuals[at] = Ref<NumboVisual>(glyph);
        else ActiveNumboVisuals.emplace_back(glyph);
        return glyph;
    }
    if (glyph->VisualIndex != index) {
        // The mesh is changed before the glyph is switched on below, so a spare does not come back
        // showing its old character.
        if (MeshRenderer* renderer = glyph->meshRenderer.Get()) renderer->SetMesh(GlyphMesh(index));
        glyph->Initialize(index);
    }
    if (!glyph->Object().ActiveSelf()) glyph->Object().SetActive(true);
    return glyph;
}

NumboVisual* NumboController::CreateNumboVisual(int index) {
    SceneObject* source = index >= 0 && index < NumboGlyphLibrary::GlyphCount
                              ? numboVisualTemplates[static_cast<size_t>(index)]
                              : nullptr;
    // The index must be valid here; Rebuild has already turned away characters whose index is
    // below 0.
    if (source == nullptr) source = NumboGlyphLibrary::Templates()[static_cast<size_t>(index)];
    SceneObject* parent = visualParent.Get() != nullptr ? visualParent.Get() : &Object();
    SceneObject* copy = Scene::Instantiate(*source, parent);
    NumboVisual* visual = copy != nullptr ? copy->GetComponent<NumboVisual>() : nullptr;
    if (visual == nullptr) {
        Log::Error("NumboController glyph template " + std::to_string(index) + " has no NumboVisual");
        // The copy is already in the scene, so it is removed rather than left under the ball as a
        // stray object.
        if (copy != nullptr) copy->Destroy();
        return nullptr;
    }
    visual->Initialize(index);
    copy->SetLayer(Object().Layer());
    Transform& t = copy->GetTransform();
    // Layout later changes only x, so this is what puts y and z at 0.
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalEulerAngles(Vector3(-90.f, 0.f, 0.f));
    // Raised once index, layer and rotation are set, so a subscriber such as NumboBouncyController
    // can work on the glyph at once. Its material and its x position follow later in Rebuild.
    if (OnNumboVisualCreated.HasSubscribers()) OnNumboVisualCreated.Raise(visual);
    return visual;
}

void NumboController::Layout() {
    _activeNumboMeshRenderers.clear();
    float sum = 0.f;
    for (int i = 0; i < _activeCount; ++i) {
        NumboVisual* v = ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        MeshRenderer* renderer = v != nullptr ? v->meshRenderer.Get() : nullptr;
        // A missing renderer is stored as null so that indices here and in the glyph list stay
        // equal; users of this list must test for it.
        _activeNumboMeshRenderers.push_back(renderer);
        if (renderer != nullptr) sum += renderer->LocalBounds().Size().x;
    }
    // Widths 0.4, 0.2 and 0.4 start at -0.5 and put the glyphs at -0.3, 0 and 0.3.
    float edge = -sum / 2.f;
    for (int i = 0; i < _activeCount; ++i) {
        MeshRenderer* renderer = _activeNumboMeshRenderers[static_cast<size_t>(i)];
        if (renderer == nullptr) continue;
        const float width = renderer->LocalBounds().Size().x;
        Transform& t = renderer->Object().GetTransform();
        Vector3 p = t.LocalPosition();
        p.x = edge + width / 2.f;
        t.SetLocalPosition(p);
        edge += width;
    }
    _rowWidth = sum;
    // Scaled about the row's centre, which is the ball's centre: the row stays on the ball.
    if (maxRowWidth <= 0.f) return;
    // A row 3 wide with a limit of 2 is scaled by 2/3. A row that fits gets 1, which also undoes
    // the shrinking of an earlier, longer number.
    _rowScale = sum > maxRowWidth ? maxRowWidth / sum : 1.f;
    // Glyphs hanging directly from the ball are not scaled, since that would resize the ball's own
    // object.
    if (SceneObject* parent = visualParent.Get(); parent != nullptr && parent != &Object())
        parent->GetTransform().SetLocalScale(Vector3(_rowScale, _rowScale, _rowScale));
}

void NumboController::OnDestroy() {
    NumboControllerBase::OnDestroy();
    // These are raw pointers, so they are dropped here rather than kept after the glyphs they
    // point to.
    _activeNumboMeshRenderers.clear();
    _activeNumboMeshRenderers.shrink_to_fit();
    OnNumboVisualCreated.Clear();
}
