// What the player reads on the playfield, with every label as the game makes it (a bumper's
// number, a locked socket's price and advertisement mark, a brick's health): seen from the
// map camera in the portrait window, its usual texts show signs at least 14 px high, on a
// plate or inside an outline, and no wider than the room between neighbouring pieces.
#include <string>
#include <vector>

#include "PlayfieldTestFixture.h"
#include "playfield/field/BrickManager.h"
#include "playfield/sockets/SlotController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"

using namespace Platform;

namespace {

// Sockets of a map stand 6 units apart, bricks are 3 units wide; at the map camera's distance
// of 80 units a unit is about 9.4 px on a 960 px window. Two labels no wider than the room
// between their pieces never overlap.
constexpr float Unit = 9.4f;
constexpr float SocketRoom = 6.f * Unit;
constexpr float BrickRoom = 3.f * Unit + 12.f; // a count may stand out a little past the ends

class FieldLabelTest : public PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        FrameLoop::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(540, 960);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.f, 0.f, -80.f});
        cam->AddComponent<Camera>();
    }

    struct Seen {
        float SignHeight = 0.f; // the tallest digit or letter, in screen pixels
        float Width = 0.f;      // the text, with its plate or outline
    };
    static Seen Look(TextLabel3D& label) {
        FrameLoop::RunFrame(1.0 / 60.0);
        Seen seen;
        EXPECT_TRUE(label.WasVisible()) << label.GetText();
        const TextLayoutResult& layout = label.Layout();
        const float scale = label.LastScreenSize() / label.FontSize;
        for (const LaidGlyph& g : layout.Glyphs)
            if (g.Codepoint != 0 && g.Codepoint != U'+' && g.Codepoint != U'%')
                seen.SignHeight = std::max(seen.SignHeight, g.Quad.height * scale);
        seen.Width = label.LastBackingRect().width > 0.f ? label.LastBackingRect().width
                                                         : (layout.Size.x + 2.f * label.OutlineWidth) * scale;
        return seen;
    }
    static bool Contrasts(const TextLabel3D& label) {
        return (label.OutlineColor.a >= 0.8f && label.OutlineWidth >= 1.5f) || label.BackingColor.a >= 1.f;
    }
};

TEST_F(FieldLabelTest, PlayfieldLabelsReadAtAGlanceAndKeepToTheirPlace) {
    // A bumper's number, for the usual levels of both operations.
    SceneObject* bumperObject = Scene::Instantiate(*_bumperTemplate, Vector3::Zero(), Quaternion::Identity());
    TextLabel3D& number = *bumperObject->GetComponent<BumperController>()->numberText;
    // A locked socket's price (amount and currency icon) and advertisement mark.
    SceneObject* place = SceneObject::Create("Socket_0");
    SlotController* socket = SlotController::AddTo(*place, _bumperTemplate);
    TextLabel3D& price = *socket->currencyPriceText;
    TextLabel3D& advertisement = *socket->rewardedBuyContainer->GetComponent<TextLabel3D>();
    // A brick's health, from the label the map's bricks are given.
    SceneObject* map = SceneObject::Create("Map");
    SceneObject::Create("Brick_0", map);
    std::vector<BrickPoint> bricks(1);
    bricks[0].Hits = 10;
    BrickManager* manager = BrickManager::AddTo(*map, bricks);
    manager->Initialize(1);
    TextLabel3D& health = *manager->bricks[0]->healthText;

    const std::string price1k = _money->CreateTextWithIcon(1000, PlayerWallet::IconPlacement::After);
    const std::string price110k = _money->CreateTextWithIcon(110000, PlayerWallet::IconPlacement::After);
    struct Case {
        TextLabel3D* Label;
        std::string Text; // "" keeps the label's own
        float Room;
        float SignHeight = 14.f;
    } cases[] = {
        {&number, "+1", SocketRoom},     {&number, "+1k", SocketRoom}, {&number, "%50", SocketRoom},
        {&number, "+512", SocketRoom, 12.5f}, // four signs give a little
        {&price, price1k, SocketRoom},
        {&price, price110k, SocketRoom, 13.f},
        {&advertisement, "", SocketRoom}, {&health, "", BrickRoom},
    };
    for (const Case& c : cases) {
        place->SetActive(true);
        socket->buyGeneralContainer->SetActive(true);
        socket->currencyBuyContainer->SetActive(true);
        socket->rewardedBuyContainer->SetActive(true);
        if (!c.Text.empty()) c.Label->SetText(c.Text);
        const Seen seen = Look(*c.Label);
        EXPECT_GE(seen.SignHeight, c.SignHeight) << c.Label->GetText();
        EXPECT_LE(seen.Width, c.Room) << c.Label->GetText();
        EXPECT_TRUE(c.Label->Bold) << c.Label->GetText();
        EXPECT_TRUE(Contrasts(*c.Label)) << c.Label->GetText() << " needs an outline or a plate";
    }
    EXPECT_EQ(health.GetText(), "10");
    EXPECT_EQ(advertisement.GetText(), "AD");
}

} // namespace
