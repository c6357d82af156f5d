#include "UiTestScene.h"

#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/OverlayBridge.h"
#include "platform/time/Time.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace UiTest {

void UiTestScene::SetUp() {
    Scene::Clear(true);
    Time::ResetForTests();
    Time::UseSimulatedClock(true);
    FrameLoop::ResetForTests();
    Screen::ResetForTests();
    Screen::SetSize(1080, 1920);
    UiEventSystem::ResetForTests();
    OverlayBridge::ResetCountersForTests();
}

void UiTestScene::TearDown() {
    Scene::Clear(true);
    UiEventSystem::ResetForTests();
    Screen::ResetForTests();
}

Canvas* UiTestScene::MakeCanvas(const char* name, int sortOrder) {
    SceneObject* o = SceneObject::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SortOrder = sortOrder;
    canvas->ReferenceResolution = {1080.f, 1920.f};
    return canvas;
}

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

void UiTestScene::Frame() { FrameLoop::RunFrame(1.0 / 60.0); }

void UiTestScene::Tap(Vector2 at) {
    UiEventSystem::SetPointer(at, true);
    UiEventSystem::Process();
    UiEventSystem::SetPointer(at, false);
    UiEventSystem::Process();
}

void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace UiTest
