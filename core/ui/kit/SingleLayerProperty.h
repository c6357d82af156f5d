#pragma once
// SingleLayerProperty: one physics layer picked by index (1..31), with its mask.
#include <cstdint>

class SingleLayerProperty {
public:
    SingleLayerProperty() = default;
    explicit SingleLayerProperty(int layerIndex) { Set(layerIndex); }

    int LayerIndex() const { return _layerIndex; }
    // 1 shifted left by the index (its low 5 bits).
    uint32_t Mask() const { return 1u << (static_cast<uint32_t>(_layerIndex) & 31u); }
    // Takes an index from 1 to 31; 0 and anything outside leave the layer as it is.
    void Set(int layerIndex) {
        if (layerIndex >= 1 && layerIndex <= 31) _layerIndex = layerIndex;
    }

private:
    int _layerIndex = 0;
};
