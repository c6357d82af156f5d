/*
 * Keeps a cached table of layer numbers, filled by looking each layer name up in the engine's
 * table. The named getters pass a fixed position to IndexAt, which fills the cache on the first
 * call. Defining the game's layers refills it, so numbers cached earlier are replaced.
 */
#include "core/constants/TagsAndLayers.h"

#include "platform/scene/Layers.h"

TagsAndLayers::LayerState& TagsAndLayers::State() {
    // Created on the first call, so it is ready even when used during static initialisation.
    static LayerState state;
    return state;
}

void TagsAndLayers::LookUpLayerIndices() {
    LayerState& state = State();
    for (int i = 0; i < LayerCount; ++i) {
        // IndexOf writes the error line for a missing name and gives -1.
        state.Indices[static_cast<size_t>(i)] = Platform::Layers::IndexOf(LayerNames[static_cast<size_t>(i)]);
    }
    // Set even when a name was missing, so its -1 stays cached until the next explicit lookup.
    state.LookedUp = true;
}

void TagsAndLayers::DefineGameLayers() {
    for (int i = 0; i < LayerCount; ++i) {
        Platform::Layers::Define(GameLayerIndices[static_cast<size_t>(i)], LayerNames[static_cast<size_t>(i)]);
    }
    LookUpLayerIndices();
}

// The position counts within LayerNames and is not a layer number: position 1 is "UI", which
// DefineGameLayers puts at layer 5.
int TagsAndLayers::IndexAt(int position) {
    LayerState& state = State();
    if (!state.LookedUp) LookUpLayerIndices();
    return state.Indices[static_cast<size_t>(position)];
}

int TagsAndLayers::DefaultLayerIndex() { return IndexAt(0); }
int TagsAndLayers::UILayerIndex() { return IndexAt(1); }
int TagsAndLayers::BumperLayerIndex() { return IndexAt(2); }
int TagsAndLayers::SlotLayerIndex() { return IndexAt(3); }
int TagsAndLayers::GrinderLayerIndex() { return IndexAt(4); }
int TagsAndLayers::NumboControllerLayerIndex() { return IndexAt(5); }
int TagsAndLayers::GiftBoxLayerIndex() { return IndexAt(6); }
int TagsAndLayers::PlinkoLayerIndex() { return IndexAt(7); }
int TagsAndLayers::ObstacleLayerIndex() { return IndexAt(8); }
int TagsAndLayers::BlockRaycastLayerIndex() { return IndexAt(9); }
int TagsAndLayers::WheelLayerIndex() { return IndexAt(10); }
int TagsAndLayers::NonCollidingNumboLayerIndex() { return IndexAt(11); }
int TagsAndLayers::TNTLayerIndex() { return IndexAt(12); }
int TagsAndLayers::MoneyOffersPinControllerLayerIndex() { return IndexAt(13); }
int TagsAndLayers::MineGemLayerIndex() { return IndexAt(14); }
int TagsAndLayers::WormholeLayerIndex() { return IndexAt(15); }
int TagsAndLayers::BrickLayerIndex() { return IndexAt(16); }
