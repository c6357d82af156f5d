#pragma once
// PointerTapDispatcher: delivers pointer presses, drags and releases to IPointerTapHandler
// components on the collider under the pointer (see IPointerTapHandler). Runs in the frame
// loop's FrameStart phase after Input (order 100); installed by Physics::Install.
#include <cstdint>
#include <functional>

namespace Platform {

class PointerTapDispatcher {
public:
    static void Install();
    static void RunFrame();
    static void SetBlockedQuery(std::function<bool()> blocked);
    static void SetLayerMask(uint32_t mask);
    static uint32_t LayerMask();
    static void ResetForTests();
};

} // namespace Platform
