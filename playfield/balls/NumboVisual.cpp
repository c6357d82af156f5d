/*
 * Records which glyph an object shows and its unscaled mesh width, which is 0 when there is no
 * renderer.
 */
#include "playfield/balls/NumboVisual.h"

#include "platform/scene/CloneContext.h"

void NumboVisual::Initialize(int index) {
    VisualIndex = index;
    const Platform::MeshRenderer* renderer = meshRenderer.Get();
    Width = renderer != nullptr ? renderer->LocalBounds().Size().x : 0.f;
    IsInitialized = true;
}

void NumboVisual::OnCloned(const Platform::CloneContext& context) { context.Remap(meshRenderer); }
