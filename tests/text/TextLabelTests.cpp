#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/OverlayBridge.h"
#include "platform/text/TextGeometry.h"
#include "platform/text/TextLabel3D.h"
#include "platform/time/Time.h"

using namespace Platform;

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override { Scene::Clear(true); }
    TextLabel3D* MakeLabel(const Vector3& at, const char* text) {
        SceneObject* o = SceneObject::Create("Label");
        o->GetTransform().SetPosition(at);
        auto* label = o->AddComponent<TextLabel3D>();
        label->SetText(text);
        return label;
    }
    Camera* camera = nullptr;
};

TEST_F(TextLabelTest, ProjectsWithTheMainCameraAndScalesWithDistance) {
    TextLabel3D* near = MakeLabel({0, 0, 10}, "x2");
    TextLabel3D* far = MakeLabel({0, 0, 20}, "+5");
    TextLabel3D* behind = MakeLabel({0, 0, -5}, "hidden");
    near->FontSize = far->FontSize = 40.f;
    OverlayBridge::ResetCountersForTests();
    FrameLoop::RunFrame(1.0 / 60.0);

    ASSERT_TRUE(near->WasVisible());
    EXPECT_NEAR(near->LastScreenPosition().x, 540.f, 0.5f);
    EXPECT_NEAR(near->LastScreenPosition().y, 960.f, 0.5f);
    EXPECT_NEAR(near->LastScreenSize(), 40.f, 1e-3f);
    ASSERT_TRUE(far->WasVisible());
    EXPECT_NEAR(far->LastScreenSize(), 20.f, 1e-3f);
    EXPECT_FALSE(behind->WasVisible());
    EXPECT_EQ(OverlayBridge::SubmittedTriangles(), 2 * 4) << "two signs for each visible label";

    // Centred on its point: the block's middle is at the origin of its layout.
    const TextLayoutResult& layout = near->Layout();
    EXPECT_NEAR(layout.Bounds.x + layout.Bounds.width / 2, 0.f, 1e-3f);
    EXPECT_NEAR(layout.Bounds.y + layout.Bounds.height / 2, 0.f, 1e-3f);

    near->MaxScreenSize = 30.f;
    near->WorldOffset = {0, 0, -5};  // now 5 units away: would be 80 px
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_NEAR(near->LastScreenSize(), 30.f, 1e-3f);

    camera->Object().SetActive(false);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(near->WasVisible()) << "no main camera, nothing shown";
}

// A plate and an outline keep a label readable over any background: the plate (drawn first,
// untextured) holds the whole text with its padding, and the outline draws the signs eight
// more times around them before the text itself.
TEST_F(TextLabelTest, PlateAndOutlineAreDrawnBehindTheText) {
    TextLabel3D* label = MakeLabel({0, 0, 10}, "+5");
    TextLabelStyle style;
    style.FontSize = 40.f;
    style.BackingColor = Color(0.1f, 0.1f, 0.2f, 1.f);
    style.BackingPadding = {6.f, 2.f};
    style.OutlineColor = Color(0.f, 0.f, 0.f, 0.9f);
    style.OutlineWidth = 2.f;
    label->ApplyStyle(style);
    TextLabel3D* plain = MakeLabel({0, 0, 20}, "x2");  // drawn first (farther): no extras
    plain->FontSize = 40.f;
    OverlayBridge::ResetCountersForTests();
    FrameLoop::RunFrame(1.0 / 60.0);

    ASSERT_TRUE(label->WasVisible());
    std::vector<UiVertex> plateVertices;
    TextGeometry::AppendRoundedRect(label->LastBackingRect(), label->LastBackingRect().height / 2, Color::White(),
                                    plateVertices);
    const int64_t plateTriangles = static_cast<int64_t>(plateVertices.size()) / 3;
    const int64_t signTriangles = 2 * 2;  // each label has two signs
    EXPECT_EQ(OverlayBridge::SubmittedTriangles(), signTriangles + plateTriangles + 9 * signTriangles)
        << "the plain label, then the plate, eight outline copies and the text";

    // The plate encloses the text's line box with the padding, centred on the label's point.
    const Rect plate = label->LastBackingRect();
    const TextLayoutResult& layout = label->Layout();
    EXPECT_NEAR(plate.width, layout.Bounds.width + 12.f, 1e-3f);
    EXPECT_NEAR(plate.height, layout.Bounds.height + 4.f, 1e-3f);
    EXPECT_NEAR(plate.x + plate.width / 2, label->LastScreenPosition().x, 0.5f);
    EXPECT_NEAR(plate.y + plate.height / 2, label->LastScreenPosition().y, 0.5f);

    // At twice the distance the plate shrinks with the text.
    label->WorldOffset = {0, 0, 10};
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_NEAR(label->LastScreenSize(), 20.f, 1e-3f);
    EXPECT_NEAR(label->LastBackingRect().width, (layout.Bounds.width + 12.f) / 2.f, 1e-3f);
    EXPECT_EQ(plain->LastBackingRect().width, 0.f) << "no plate without a plate colour";
}

// MaxWidth keeps a long text on its object: it is drawn smaller (even under MinScreenSize),
// while a text that fits keeps its size.
TEST_F(TextLabelTest, TextWiderThanMaxWidthIsDrawnSmaller) {
    TextLabel3D* shortText = MakeLabel({-2, 0, 10}, "+1");
    TextLabel3D* longText = MakeLabel({2, 0, 10}, "+1.25M");
    for (TextLabel3D* label : {shortText, longText}) {
        label->FontSize = 40.f;
        label->MinScreenSize = 30.f;
        label->MaxWidth = 60.f;
    }
    FrameLoop::RunFrame(1.0 / 60.0);
    const float shortWidth = shortText->Layout().Size.x, longWidth = longText->Layout().Size.x;
    ASSERT_LT(shortWidth, 60.f);
    ASSERT_GT(longWidth, 60.f);
    EXPECT_NEAR(shortText->LastScreenSize(), 40.f, 1e-3f);
    EXPECT_NEAR(longText->LastScreenSize(), 40.f * 60.f / longWidth, 1e-3f);
    EXPECT_LT(longText->LastScreenSize(), 30.f) << "fitting wins over the smallest size";
}

// The plate's shape: inside its rectangle, the rectangle's area less the four corners cut
// round; no radius gives the plain rectangle, a radius too large is held to half the side.
TEST(TextGeometry, RoundedRectCoversTheRectangleLessItsCorners) {
    const Rect box(10.f, 20.f, 60.f, 24.f);
    struct Case {
        float Radius, ExpectedRadius;
    } cases[] = {{0.f, 0.f}, {6.f, 6.f}, {12.f, 12.f}, {50.f, 12.f}};
    for (const Case& c : cases) {
        std::vector<UiVertex> v;
        TextGeometry::AppendRoundedRect(box, c.Radius, Color::White(), v);
        ASSERT_EQ(v.size() % 3, 0u);
        float area = 0.f;
        for (size_t i = 0; i < v.size(); i += 3) {
            const Vector2 a = v[i].Position, b = v[i + 1].Position, d = v[i + 2].Position;
            area += ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
            for (size_t k = i; k < i + 3; ++k) {
                EXPECT_GE(v[k].Position.x, box.XMin() - 1e-3f);
                EXPECT_LE(v[k].Position.x, box.XMax() + 1e-3f);
                EXPECT_GE(v[k].Position.y, box.YMin() - 1e-3f);
                EXPECT_LE(v[k].Position.y, box.YMax() + 1e-3f);
            }
        }
        const float r = c.ExpectedRadius;
        const float expected = box.width * box.height - (4.f - 3.14159265f) * r * r;
        // Counter-clockwise throughout (a positive area); the corners' straight pieces cut a
        // little more than the true quarter circles.
        EXPECT_NEAR(area, expected, 0.04f * r * r + 1e-2f) << "radius " << c.Radius;
    }
    std::vector<UiVertex> none;
    TextGeometry::AppendRoundedRect(Rect(0.f, 0.f, 0.f, 10.f), 3.f, Color::White(), none);
    EXPECT_TRUE(none.empty()) << "an empty rectangle draws nothing";
}
