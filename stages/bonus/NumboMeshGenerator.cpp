/*
 * Turns an amount into a centred row of glyph meshes. GlyphText builds the code points,
 * CreateGlyphs takes or makes a mesh for each one, and PlaceGlyphs sets them side by side around x
 * = 0. These steps share ActiveNumboVisuals, where the first _shownCount entries are the visible
 * row in text order and the rest are spares. The count-up tween runs the same path through
 * ApplyIncrease, so both Initialize overloads, ShowAmount and NumboNumberIncrease kill the old
 * sequence first, or its next step would overwrite the new text. An operation object keeps no row
 * and holds one OperationNumboVisual copy instead.
 */
#include "stages/bonus/NumboMeshGenerator.h"

#include <algorithm>
#include <cstdio>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboVisual.h"
#include "stages/bonus/OperationNumboVisual.h"

using namespace Platform;

namespace Kaltro::Tallix::BonusLevel {

namespace {

// The character whose glyph mesh each index draws.
constexpr char32_t IndexCharacters[NumboMeshGenerator::TemplateCount] = {
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'$', U'\u20AC', U'\u00A3', U'\u00A5', U'.', U'+',
    U'x', U'k', U'M', U'B', U't', U'q', U'Q', U's', U'S', U'o', U'n', U'd', U'u', U'D', U'T', U'-'};

// Built on first use and then shared. The glyphs lie in the XZ plane, which is why
// CreateNumboVisual turns each copy by -90 degrees about X.
const GlyphMeshBuilder& Builder() {
    static const GlyphMeshBuilder builder = [] {
        GlyphMeshBuilder::Options options;
        options.Plane = GlyphPlane::XZ;
        return GlyphMeshBuilder(options);
    }();
    return builder;
}

// Appends the code points of a short UTF-8 text (bytes that are not valid UTF-8 read as
// Latin-1 characters, as the glyph builder reads them).
void AppendUtf8(std::string_view text, std::u32string& out) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow. The euro sign E2 82 AC gives
        // extra = 2 and c = 0x2, then 0x82 after the second byte and 0x20AC after the third.
        const size_t extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC0 && b < 0xE0 ? 1 : 0;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        // A sequence cut off by the end of the text is invalid, so the loop below never reads past
        // the end.
        bool valid = i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) valid = false;
            else c = (c << 6) | (n & 0x3Fu);
        }
        // Covers a stray continuation byte or a lead byte of 0xF8 and above, too. Only one byte is
        // consumed, so decoding picks up again at the very next byte.
        if (!valid || (extra == 0 && b >= 0x80)) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
}

// The reverse of AppendUtf8 for one code point: 0xA3 becomes the two bytes C2 A3.
std::string Utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) s.push_back(static_cast<char>(c));
    else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
}

// Works without a GameManager as well, through the static formatter.
std::string FormatAmount(float amount) {
    if (GameManager::Instance != nullptr) return GameManager::Instance->KiloFormatNumber(amount, false);
    return GenericUtilities::KiloFormatNumber(amount);
}

} // namespace

// Each Ref in alive guards the raw pointer at the same index in templates. When a template object
// has been destroyed, only that slot is made again, so the returned array stays the same while its
// entries may change on a later call.
const std::array<SceneObject*, NumboMeshGenerator::TemplateCount>& NumboMeshGenerator::Templates() {
    static std::array<SceneObject*, TemplateCount> templates{};
    static std::array<Ref<SceneObject>, TemplateCount> alive{};
    bool allAlive = true;
    for (const auto& r : alive) allAlive = allAlive && r.Get() != nullptr;
    if (allAlive) return templates;
    static const std::shared_ptr<Material> material =
        Material::Create(ShaderKind::Lit, Color::White(), "BonusNumboGlyph");
    for (int i = 0; i < TemplateCount; ++i) {
        if (alive[static_cast<size_t>(i)].Get() != nullptr) continue;
        const Glyph* glyph = Builder().Get(IndexCharacters[i]);
        // A character without a shape gets an empty mesh, so each index still has a template with
        // a renderer.
        std::shared_ptr<Mesh> mesh = glyph != nullptr && glyph->Shape ? glyph->Shape : std::make_shared<Mesh>();
        SceneObject* object = Scene::CreateTemplate("BonusNumboGlyph_" + std::to_string(i));
        auto* renderer = object->AddComponent<MeshRenderer>(std::move(mesh), material);
        auto* visual = object->AddComponent<NumboVisual>();
        visual->meshRenderer = renderer;
        templates[static_cast<size_t>(i)] = object;
        alive[static_cast<size_t>(i)] = Ref<SceneObject>(object);
    }
    return templates;
}

// The results must match the order of IndexCharacters. The mapping is not one to one: 'e', 'p' and
// 'y' also select the euro, pound and yen glyphs, so 'e' gives 11 and IndexCharacter(11) gives the
// euro sign. Code 128 is the euro's byte in Windows-1252, which AppendUtf8 passes through as a
// single character.
int NumboMeshGenerator::CharIndex(char32_t c) {
    // The three currency codes first.
    switch (c) {
    case 128:
    case U'\u20AC': return 11;
    case 163: return 12;
    case 165: return 13;
    default: break;
    }
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    switch (c) {
    case U'$': return 10;
    case U'e': return 11;
    case U'p': return 12;
    case U'y': return 13;
    case U'.': return 14;
    case U'+': return 15;
    case U'x': return 16;
    case U'k': return 17;
    case U'M': return 18;
    case U'B': return 19;
    case U't': return 20;
    case U'q': return 21;
    case U'Q': return 22;
    case U's': return 23;
    case U'S': return 24;
    case U'o': return 25;
    case U'n': return 26;
    case U'd': return 27;
    case U'u': return 28;
    case U'D': return 29;
    case U'T': return 30;
    case U'-': return MinusGlyphIndex;
    default: return -1;
    }
}

char32_t NumboMeshGenerator::IndexCharacter(int index) {
    if (index < 0 || index >= TemplateCount) return 0;
    return IndexCharacters[index];
}

// Templates already assigned are kept; only empty slots or slots whose object is gone take the
// shared one. CreateGlyphs calls this too, because ShowAmount may run before Initialize.
void NumboMeshGenerator::FillMissingTemplates() {
    if (numboVisualTemplates.size() < static_cast<size_t>(TemplateCount))
        numboVisualTemplates.resize(static_cast<size_t>(TemplateCount));
    const auto& shared = Templates();
    for (int i = 0; i < TemplateCount; ++i)
        if (numboVisualTemplates[static_cast<size_t>(i)].Get() == nullptr)
            numboVisualTemplates[static_cast<size_t>(i)] = Ref<SceneObject>(shared[static_cast<size_t>(i)]);
}

// Empties the pool for good, unlike CloseOldMesh. A Ref may already be empty if its object was
// destroyed elsewhere, hence the check.
void NumboMeshGenerator::DestroyMeshes() {
    for (auto& visual : ActiveNumboVisuals)
        if (NumboVisual* v = visual.Get()) v->Object().Destroy();
    ActiveNumboVisuals.clear();
    _shownCount = 0;
}

// The material is stored before CreateGlyphs, which paints the new row from DefaultMaterial at its
// end.
void NumboMeshGenerator::Initialize(std::shared_ptr<Material> defaultMaterial, int number) {
    _increaseSequence.Kill();
    DefaultMaterial = std::move(defaultMaterial);
    DestroyMeshes();
    Number = number;
    FillMissingTemplates();
    GlyphText(static_cast<float>(number), _text);
    CreateGlyphs(_text);
    IsInitialized = true;
}

// Operation, Number and DefaultMaterials must all be set before CreateOperationNumbo, which reads
// them from the fields. DestroyMeshes removes a glyph row left from an earlier use as a plain
// number.
void NumboMeshGenerator::Initialize(std::vector<std::shared_ptr<Material>> defaultMaterials, int number,
                                    std::string operation) {
    _increaseSequence.Kill();
    Operation = std::move(operation);
    DefaultMaterials = std::move(defaultMaterials);
    DestroyMeshes();
    Number = number;
    CreateOperationNumbo();
    IsInitialized = true;
}

// For -1500 with no configs and no operation, this writes '-', then '$', then the figures for
// 1500.
void NumboMeshGenerator::GlyphText(float amount, std::u32string& out) const {
    out.clear();
    // A negative amount keeps its sign, ahead of the currency sign.
    if (amount < 0.f) out.push_back(U'-');
    const GameConfigs* configs = GameConfigs::Instance;
    AppendUtf8(configs != nullptr ? GenericUtilities::CurrencyType(configs->CurrencyType) : std::string_view("$"), out);
    AppendUtf8(Operation, out);
    // The sign is already written, so the formatter gets the magnitude; otherwise the minus could
    // appear twice.
    const std::string figures = FormatAmount(amount < 0.f ? -amount : amount);
    AppendUtf8(figures, out);
}

// Measured on the template, before any copy exists. The turn about X leaves the x extent as it is,
// so the local x size is also the width in the row. A missing template or renderer counts as 0.
float NumboMeshGenerator::TemplateWidth(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= numboVisualTemplates.size()) return 0.f;
    const SceneObject* object = numboVisualTemplates[static_cast<size_t>(index)].Get();
    const MeshRenderer* renderer = object != nullptr ? object->GetComponent<MeshRenderer>() : nullptr;
    return renderer != nullptr ? renderer->LocalBounds().Size().x : 0.f;
}

void NumboMeshGenerator::ReportMissing(char32_t character) {
    for (int i = 0; i < _reportedCount; ++i)
        if (_reported[static_cast<size_t>(i)] == character) return;
    // The slot is taken before logging, so the same character returns early next time. Once the
    // array's eight slots are full, further new characters are dropped silently.
    if (_reportedCount < static_cast<int>(_reported.size())) _reported[static_cast<size_t>(_reportedCount++)] = character;
    else return; // enough different characters reported for one generator
    char code[16];
    std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(character));
    Log::Error("NumboMeshGenerator: no glyph for the character '" + Utf8Of(character) + "' (" + code +
               "); it is left out of the number");
}

// With a pool of meshes for 1, $, 0 and the text "$11", the $ moves to the front, the first 1 is
// taken where it then stands, and a second 1 is made and inserted at position 2. The pool becomes
// $, 1, 1, 0 with three shown, and the 0 is switched off.
void NumboMeshGenerator::CreateGlyphs(std::u32string_view characters) {
    FillMissingTemplates();
    // GetNumboVisual adds each glyph's width to this sum, so it has to start at zero for each
    // build.
    _totalSize = 0.f;
    // Every mesh is closed for this build; the ones taken are moved to the front in text order
    // and only the ones left behind are really deactivated at the end (no needless toggling).
    size_t position = 0;
    for (char32_t c : characters) {
        if (CharIndex(c) < 0) {
            ReportMissing(c);
            continue;
        }
        // The position advances only when a mesh was obtained, so a failed copy leaves no hole in
        // the front part of the pool.
        if (GetNumboVisual(c, position) != nullptr) ++position;
    }
    // Set before PlaceGlyphs, which stops at this count.
    _shownCount = static_cast<int>(position);
    for (size_t i = 0; i < ActiveNumboVisuals.size(); ++i) {
        NumboVisual* v = ActiveNumboVisuals[i].Get();
        if (v != nullptr) v->Object().SetActive(i < position);
    }
    PlaceGlyphs(_totalSize);
    ChangeMaterial();
}

// CreateGlyphs must call this with positions rising from 0, since the search starts at position
// and treats everything before it as used. That is what gives a repeated digit its own mesh.
NumboVisual* NumboMeshGenerator::GetNumboVisual(char32_t character, size_t position) {
    const int index = CharIndex(character);
    if (index < 0) return nullptr;
    _totalSize += TemplateWidth(index);
    // Meshes before position are taken by this build already; the rest count as closed.
    for (size_t j = position; j < ActiveNumboVisuals.size(); ++j) {
        NumboVisual* v = ActiveNumboVisuals[j].Get();
        if (v == nullptr || v->VisualIndex != index) continue;
        // Moves entry j to position and shifts those between back by one, keeping their order.
        // With position 1 and j 3, A B C D becomes A D B C.
        if (j != position)
            std::rotate(ActiveNumboVisuals.begin() + static_cast<std::ptrdiff_t>(position),
                        ActiveNumboVisuals.begin() + static_cast<std::ptrdiff_t>(j),
                        ActiveNumboVisuals.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        v->Object().SetActive(true);
        return v;
    }
    NumboVisual* made = CreateNumboVisual(index);
    if (made == nullptr) return nullptr;
    // Inserting at position pushes the spares back, so the row stays in text order.
    ActiveNumboVisuals.insert(ActiveNumboVisuals.begin() + static_cast<std::ptrdiff_t>(position), Ref<NumboVisual>(made));
    return made;
}

// The copy becomes a child of this object and later rebuilds find it again by its VisualIndex.
NumboVisual* NumboMeshGenerator::CreateNumboVisual(int index) {
    if (index < 0 || static_cast<size_t>(index) >= numboVisualTemplates.size()) return nullptr;
    const SceneObject* original = numboVisualTemplates[static_cast<size_t>(index)].Get();
    if (original == nullptr) return nullptr;
    SceneObject* copy = Scene::Instantiate(*original, &Object());
    auto* visual = copy->GetComponent<NumboVisual>();
    if (visual == nullptr) {
        Log::Error("NumboMeshGenerator: the glyph template " + std::to_string(index) + " has no NumboVisual");
        // Without this the unusable copy would stay as a child that the pool does not know.
        copy->Destroy();
        return nullptr;
    }
    visual->Initialize(index);
    // Stands the flat glyph upright. PlaceGlyphs later changes only x, so y and z stay at the zero
    // set here.
    copy->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Euler(-90.f, 0.f, 0.f));
    return visual;
}

// Hides the row but keeps its meshes for reuse; _totalSize still holds the width of the last row.
void NumboMeshGenerator::CloseOldMesh() {
    for (auto& visual : ActiveNumboVisuals)
        if (NumboVisual* v = visual.Get()) v->Object().SetActive(false);
    _shownCount = 0;
}

// Walks from the left edge and puts each glyph's centre half its width further on. Widths 2, 1, 1
// with a total of 4 start at -2 and give the centres -1, 0.5 and 1.5. The row is centred only if
// totalSize equals the sum of the Width values.
void NumboMeshGenerator::PlaceGlyphs(float totalSize) {
    float x = -totalSize / 2.f;
    for (int i = 0; i < _shownCount && static_cast<size_t>(i) < ActiveNumboVisuals.size(); ++i) {
        NumboVisual* v = ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        if (v == nullptr) continue;
        const float w = v->Width;
        Transform& t = v->Object().GetTransform();
        Vector3 p = t.LocalPosition();
        p.x = x + w / 2.f;
        t.SetLocalPosition(p);
        x += w;
    }
}

// Without a default material the meshes keep what they have. Spares are painted too, and a
// renderer that already has the material is left untouched.
void NumboMeshGenerator::ChangeMaterial() {
    if (!DefaultMaterial) return;
    for (auto& visual : ActiveNumboVisuals) {
        NumboVisual* v = visual.Get();
        MeshRenderer* renderer = v != nullptr ? v->meshRenderer.Get() : nullptr;
        if (renderer != nullptr && renderer->SharedMaterial() != DefaultMaterial) renderer->SetSharedMaterial(DefaultMaterial);
    }
}

// Replaces any earlier operation visual, so repeated initialisation does not stack copies under
// this object.
void NumboMeshGenerator::CreateOperationNumbo() {
    if (OperationNumboVisual* old = ActiveOperationNumboVisual.Get()) old->Object().Destroy();
    const SceneObject* original = operationNumboVisual.Get();
    if (original == nullptr) original = OperationNumboVisual::Template();
    SceneObject* copy = Scene::Instantiate(*original, &Object());
    copy->GetTransform().SetLocalPosition(Vector3::Zero());
    copy->GetTransform().SetRotation(Quaternion::Identity());
    auto* visual = copy->GetComponent<OperationNumboVisual>();
    if (visual == nullptr) {
        Log::Error("NumboMeshGenerator: the operation visual template has no OperationNumboVisual");
        return;
    }
    ActiveOperationNumboVisual = Ref<OperationNumboVisual>(visual);
    // The materials are passed by value, so the visual gets its own list and DefaultMaterials
    // stays filled.
    visual->Initialize(Operation, Number, DefaultMaterials);
}

void NumboMeshGenerator::ApplyIncrease(float factor) {
    _increaseFactor = factor;
    // Computed in double so that the difference of two far-apart ints cannot overflow. From 10 to
    // 30, a factor of 0.25 gives 10 + 20 * 0.25 = 15.
    const double first = static_cast<double>(_increaseFirst);
    const double value = first + (static_cast<double>(_increaseLast) - first) * static_cast<double>(factor);
    GlyphText(static_cast<float>(value), _text);
    CreateGlyphs(_text);
}

void NumboMeshGenerator::NumboNumberIncrease(int firstNumber, int lastNumber) {
    _increaseSequence.Kill();
    _increaseFirst = firstNumber;
    _increaseLast = lastNumber;
    // The tween reads its start value through the getter, so the factor must be back at 0 before
    // it begins.
    _increaseFactor = 0.f;
    TweenHandle factor = Tweens::To([this] { return _increaseFactor; }, [this](float f) { ApplyIncrease(f); }, 1.f,
                                    IncreaseDuration)
                             .SetEase(Ease::Linear);
    // Both lambdas hold a plain this pointer. The link ties the sequence to the object, and
    // OnDestroy kills it as well, so no step runs on a destroyed component.
    _increaseSequence = Tweens::NewSequence().Append(factor).SetLink(&Object());
}

// Leaves Number unchanged; only the displayed row follows the amount.
void NumboMeshGenerator::ShowAmount(float amount) {
    _increaseSequence.Kill();
    GlyphText(amount, _text);
    CreateGlyphs(_text);
}

bool NumboMeshGenerator::IsCounting() const { return _increaseSequence.IsActive(); }

// Read back from the glyph indices, not from _text, so characters without a glyph are absent and
// an 'e' comes out as the euro sign.
std::string NumboMeshGenerator::ShownText() const {
    std::string out;
    for (int i = 0; i < _shownCount && static_cast<size_t>(i) < ActiveNumboVisuals.size(); ++i)
        if (const NumboVisual* v = ActiveNumboVisuals[static_cast<size_t>(i)].Get()) out += Utf8Of(IndexCharacter(v->VisualIndex));
    return out;
}

void NumboMeshGenerator::OnDestroy() { _increaseSequence.Kill(); }

// The copied Refs still point at the original's objects, so they are remapped to those of the
// clone.
void NumboMeshGenerator::OnCloned(const CloneContext& context) {
    for (auto& t : numboVisualTemplates) context.Remap(t);
    context.Remap(operationNumboVisual);
    for (auto& v : ActiveNumboVisuals) context.Remap(v);
    context.Remap(ActiveOperationNumboVisual);
    // A running sequence captured the original's this pointer. The clone drops the handle, so
    // killing its own count-up does not stop the original's.
    _increaseSequence = SequenceHandle();
}

void NumboMeshGenerator::SetRowMaterial(const std::shared_ptr<Material>& material) {
    DefaultMaterial = material;
    // The spares are painted as well, so a mesh brought back later already matches the row.
    for (auto& visual : ActiveNumboVisuals)
        if (NumboVisual* v = visual.Get())
            if (MeshRenderer* r = v->meshRenderer.Get()) r->SetSharedMaterial(material);
}

} // namespace Kaltro::Tallix::BonusLevel
