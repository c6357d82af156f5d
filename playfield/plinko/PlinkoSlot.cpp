/*
 * Builds a plinko slot in code and later fits it to its row. CreateTemplate makes a root with two
 * children, one carrying both sprite and trigger box, the other the label, and stores references
 * to them in the component. A clone points those references at its own children, after which
 * Initialize gives it size, sprite and multiplier. SetTextMultiplier then rewrites the label
 * alone, working from the stored Multiplier, so it belongs after Initialize, which puts the shown
 * factor back to 1.
 */
#include "playfield/plinko/PlinkoSlot.h"

#include <vector>

#include "core/constants/TagsAndLayers.h"
#include "platform/numbers/Decimal.h"
#include "platform/numbers/NumberText.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "playfield/bumpers/FieldLabelStyle.h"

using namespace Platform;

namespace {

// A slot's sprite: white, solid along one edge and fading toward the other, tinted by the row.
std::shared_ptr<Texture> EdgeSprite(bool solidAtTop, const char* name) {
    constexpr int Height = 32;
    std::vector<uint8_t> pixels(static_cast<size_t>(Height) * 4);
    for (int row = 0; row < Height; ++row) {
        // Row 0 is the top of the image.
        const float fromSolidEdge = static_cast<float>(solidAtTop ? row : Height - 1 - row) / (Height - 1);
        // Alpha falls in a straight line from 0.9 at the solid edge to 0.15 at the far one, stored
        // as bytes 229 and 38 because the cast drops the fraction.
        const float alpha = 0.9f - 0.75f * fromSolidEdge;
        uint8_t* p = &pixels[static_cast<size_t>(row) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(alpha * 255.f);
    }
    auto texture = Texture::FromPixels(1, Height, TextureFormat::Rgba8, pixels.data(), pixels.size());
    if (texture) texture->Name = name;
    return texture;
}

const std::array<std::shared_ptr<Texture>, 2>& EdgeSprites() {
    // Built on the first call and shared from then on, so slots hold pointers to the same two
    // textures. The order matters: index 0 is the bottom sprite and index 1 the top one, as
    // Initialize expects.
    static const std::array<std::shared_ptr<Texture>, 2> sprites = {EdgeSprite(false, "PlinkoSlotBottom"),
                                                                     EdgeSprite(true, "PlinkoSlotTop")};
    return sprites;
}

// Trailing zeros of a decimal text go ("3.0" is "3", "3.30" is "3.3").
std::string Trimmed(std::string text) {
    // Without a decimal point the zeros are part of the number: "100" must not shrink to "1".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

void PlinkoSlot::OnCloned(const CloneContext& context) {
    // Without the remapping a cloned slot would go on resizing and relabelling the children of the
    // slot it was copied from. The textures need none, since they are shared.
    context.Remap(visualSprite);
    context.Remap(trigger);
    context.Remap(multiplierText);
}

SceneObject* PlinkoSlot::CreateTemplate(const std::string& name) {
    const int layer = TagsAndLayers::PlinkoLayerIndex();
    SceneObject* root = Scene::CreateTemplate(name);
    auto* slot = root->AddComponent<PlinkoSlot>();
    slot->aligmentSprites = EdgeSprites();

    SceneObject* visual = Scene::CreateTemplate("Visual", root);
    auto* sprite = visual->AddComponent<SpriteRenderer>(slot->aligmentSprites[0]);
    sprite->SetColor(Color(0.92f, 0.92f, 0.95f, 1.f));
    slot->visualSprite = Ref<SpriteRenderer>(sprite);
    // The box sits on the sprite's object, so the one scale and position set in Initialize fit
    // both the picture and the trigger area.
    auto* box = visual->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    slot->trigger = Ref<BoxCollider>(box);

    SceneObject* label = Scene::CreateTemplate("MultiplierText", root);
    auto* text = label->AddComponent<TextLabel3D>();
    text->ApplyStyle(FieldLabelStyle::PlinkoMultiplier());
    slot->multiplierText = Ref<TextLabel3D>(text);
    // Done last, once both children exist, so the recursion reaches them too. A negative index
    // means there is no such layer, and the objects then keep the one they have.
    if (layer >= 0) root->SetLayerRecursively(layer);
    return root;
}

const SceneObject* PlinkoSlot::BuiltInTemplate() {
    static Ref<SceneObject> made;
    if (made.Get() == nullptr || made->IsDestroyed()) made = Ref<SceneObject>(CreateTemplate());
    return made.Get();
}

std::string PlinkoSlot::MultiplierText(float multiplier, float factor) {
    // The plain multiplier needs no product, so the decimal route is skipped.
    if (factor == 1.f) return "x" + NumberText::Float(multiplier);
    bool ok = true;
    const Decimal a = Decimal::FromFloat(multiplier, &ok);
    bool okFactor = true;
    const Decimal b = Decimal::FromFloat(factor, &okFactor);
    Decimal product;
    // Far beyond any shown multiplier: the float product's text then.
    if (!ok || !okFactor || !Decimal::TryMultiply(a, b, product)) return "x" + NumberText::Float(multiplier * factor);
    return "x" + Trimmed(product.ToString());
}

void PlinkoSlot::Initialize(float multiplier, const Vector3& size, int spriteIndex) {
    // Any value other than 1 becomes 0, which keeps the array access below in range.
    const size_t index = spriteIndex == 1 ? 1u : 0u;
    if (SpriteRenderer* sprite = visualSprite.Get()) {
        if (aligmentSprites[index]) sprite->SetTexture(aligmentSprites[index]);
        Transform& t = sprite->GetTransform();
        t.SetLocalScale(size);
        t.SetLocalPosition({0.f, size.y * 0.5f, 0.f});
    }
    Multiplier = multiplier;
    _textMultiplier = 1.f;
    _defaultText = MultiplierText(multiplier);
    if (TextLabel3D* label = multiplierText.Get()) {
        label->SetText(_defaultText);
        // A slot 4 units wide gives its label 36 pixels.
        label->MaxWidth = size.x * LabelPixelsPerUnit;
        label->GetTransform().SetLocalPosition({0.f, size.y * 0.5f, 0.f});
    }
    IsInitialized = true;
}

void PlinkoSlot::SetColor(const Color& color) {
    if (SpriteRenderer* sprite = visualSprite.Get()) sprite->SetColor(color);
}

void PlinkoSlot::SetTextMultiplier(float factor) {
    _textMultiplier = factor;
    // Worked out from Multiplier and not from the text shown before, so factors don't pile up:
    // with a multiplier of 1.5, factor 2 shows "x3" and a following factor 3 shows "x4.5".
    _defaultText = MultiplierText(Multiplier, factor);
    if (TextLabel3D* label = multiplierText.Get()) label->SetText(_defaultText);
}
