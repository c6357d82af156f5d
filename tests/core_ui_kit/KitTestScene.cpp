#include "KitTestScene.h"

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/OverlayBridge.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace KitTest {

void KitTestScene::SetUp() {
    Scene::Clear(true);
    Tweens::ResetForTests();
    Time::ResetForTests();
    Time::UseSimulatedClock(true);
    FrameLoop::ResetForTests();
    Screen::ResetForTests();
    Screen::SetSize(1080, 1920);
    UiEventSystem::ResetForTests();
    OverlayBridge::ResetCountersForTests();
    Tweens::Install();
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->ReferenceResolution = {1080.f, 1920.f};
    _root = &canvas->GetRectTransform();
}

void KitTestScene::TearDown() {
    Tweens::ResetForTests();
    Scene::Clear(true);
    UiEventSystem::ResetForTests();
    Screen::ResetForTests();
    Time::ResetForTests();
}

RectTransform& KitTestScene::MakeRect(const char* name, Vector2 size, RectTransform* parent) {
    SceneObject* o = SceneObject::Create(name, &(parent != nullptr ? *parent : *_root).Object());
    RectTransform& r = RectTransform::Of(*o);
    r.SetSizeDelta(size);
    return r;
}

void KitTestScene::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

void KitTestScene::RunFor(double seconds, double frameSeconds) {
    Frames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
}

void KitTestScene::PointerDown(Vector2 at) {
    UiEventSystem::SetPointer(at, true);
    UiEventSystem::Process();
}

void KitTestScene::PointerUp(Vector2 at) {
    UiEventSystem::SetPointer(at, false);
    UiEventSystem::Process();
}

Vector2 KitTestScene::Centre(const RectTransform& rect) { return rect.ScreenRect().Center(); }

void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace KitTest
