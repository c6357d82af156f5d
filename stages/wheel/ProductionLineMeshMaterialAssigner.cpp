/*
 * Gives a renderer a randomly drawn entry of materials as its shared material; an empty list
 * leaves the renderer as it was.
 */
#include "stages/wheel/ProductionLineMeshMaterialAssigner.h"

#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"

void ProductionLineMeshMaterialAssigner::SetMaterial(Platform::MeshRenderer& renderer) {
    if (materials.empty()) return;
    const int index = Platform::Random::Range(0, static_cast<int>(materials.size()));
    renderer.SetSharedMaterial(materials[static_cast<size_t>(index)]);
}
