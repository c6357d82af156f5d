/*
 * Implements the fixture shared by the UI tests, handing set-up, canvases and frames to
 * UiTestSetup and adding helpers that create objects and simulate a tap.
 */
#include "UiTestScene.h"

#include "platform/text/OverlayBridge.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace UiTest {

void UiTestScene::SetUp() {
    UiTestSetup::Begin();
    // Comes after Begin, so the counters start each test freshly reset.
    OverlayBridge::ResetCountersForTests();
}

void UiTestScene::TearDown() { UiTestSetup::End(); }

Canvas* UiTestScene::MakeCanvas(const char* name, int sortOrder) { return UiTestSetup::MakeCanvas(name, sortOrder); }

// Both anchors get the same point, so size is the real size; tests that need stretching set the
// anchors afterwards.
RectTransform* UiTestScene::MakeRect(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position,
                                     Vector2 size, Vector2 pivot) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectTransform& r = RectTransform::Of(*o);
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return &r;
}

Image* UiTestScene::MakeImage(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* r = MakeRect(name, parent, anchor, position, size);
    return r->Object().AddComponent<Image>();
}

void UiTestScene::Frame() { UiTestSetup::Frames(1); }

// Press and release are processed separately, because setting both before one Process call would
// leave only the release.
void UiTestScene::Tap(Vector2 at) {
    UiEventSystem::SetPointer(at, true);
    UiEventSystem::Process();
    UiEventSystem::SetPointer(at, false);
    UiEventSystem::Process();
}

} // namespace UiTest
