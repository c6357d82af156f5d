#pragma once
// NumboVisual: one glyph of a ball's number row: a scene object (from a glyph template)
// with a mesh renderer drawing the shared mesh of its character, and a mesh collider.
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class NumboVisual : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NumboVisual)

    Platform::Ref<Platform::MeshRenderer> meshRenderer;
    int VisualIndex = -1;
    float Width = 0.f;
    bool IsInitialized = false;

    // VisualIndex = index, Width = x size of the renderer's local bounds.
    void Initialize(int index);
    void OnCloned(const Platform::CloneContext& context) override;
};
