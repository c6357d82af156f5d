// The vault's HUD button: the attention pulse (the glow fades in from 0.15 and grows with the
// icon, back and forth without end, held while the button is hidden) until the first tap, which
// ends it and hides the glow; an end of any kind leaves icon and glow at rest and the glow opaque
// white. Also the perks' icons: each of the ten configuration names has a drawing of its own.
#include <set>
#include <string>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "economy/vaultpanel/VaultPanelButton.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "tests/economy_vaultpanel/VaultScreensFixture.h"

using namespace Platform;

namespace {

class VaultPanelButtonTest : public VaultScreensTest {
protected:
    VaultPanelButton& Build() {
        button = VaultPanelButton::Create(RectTransform::Of(canvas->Object()));
        Frames(1);
        return *button;
    }
    Image& Glow() { return *button->iconGlowImage; }
    float GlowAlpha() { return Glow().GetColor().a; }
    float GlowScale() { return Glow().GetTransform().LocalScale().x; }
    float IconScale() { return button->iconImage->GetTransform().LocalScale().x; }
    void ExpectAtRest() {
        EXPECT_FLOAT_EQ(IconScale(), 1.f);
        EXPECT_FLOAT_EQ(GlowScale(), 1.f);
        EXPECT_TRUE(Glow().GetColor() == Color::White());
    }
    VaultPanelButton* button = nullptr;
};

TEST_F(VaultPanelButtonTest, TheAttentionPulseRunsBackAndForthUntilTheFirstTap) {
    VaultPanelButton& vaultButton = Build();
    EXPECT_FALSE(Glow().Object().ActiveSelf()) << "no glow at rest";
    vaultButton.StartAttentionSequence();
    Frames(2);
    ASSERT_TRUE(vaultButton.IsAttentionActive());
    EXPECT_TRUE(Glow().Object().ActiveSelf()) << "shown when the pulse starts";
    EXPECT_GT(GlowAlpha(), 0.14f);
    EXPECT_LT(GlowAlpha(), 0.5f) << "fading in from 0.15";

    // At the end of the first half: glow opaque, glow and icon grown.
    Frames(16);
    EXPECT_NEAR(GlowAlpha(), 1.f, 0.03f);
    EXPECT_NEAR(GlowScale(), VaultPanelButton::GlowScale, 0.01f);
    EXPECT_NEAR(IconScale(), VaultPanelButton::IconScale, 0.01f);
    // Then back again, and out once more: it loops.
    Frames(18);
    EXPECT_NEAR(IconScale(), 1.f, 0.02f);
    EXPECT_LT(GlowAlpha(), 0.3f);
    Frames(18);
    EXPECT_NEAR(IconScale(), VaultPanelButton::IconScale, 0.02f);
    Frames(600);
    EXPECT_TRUE(vaultButton.IsAttentionActive()) << "without end";

    // The first tap ends it where it stands and hides the glow.
    vaultButton.button->Press();
    EXPECT_FALSE(vaultButton.IsAttentionActive());
    EXPECT_FALSE(Glow().Object().ActiveSelf());
    ExpectAtRest();
    Frames(30);
    ExpectAtRest();
    // Later taps do nothing to it.
    vaultButton.button->Press();
    EXPECT_FALSE(Glow().Object().ActiveSelf());
    ExpectAtRest();
}

TEST_F(VaultPanelButtonTest, AStartKillsThePreviousPulseAndTheButtonsEndKillsItsOwn) {
    VaultPanelButton& vaultButton = Build();
    const int idle = Tweens::ActiveCount();
    vaultButton.StartAttentionSequence();
    Frames(9); // half way out
    ASSERT_GT(IconScale(), 1.05f);
    const int running = Tweens::ActiveCount();
    vaultButton.StartAttentionSequence();
    EXPECT_EQ(Tweens::ActiveCount(), running) << "one pulse at a time";
    Frames(1);
    EXPECT_LT(IconScale(), 1.05f) << "the new pulse started from rest";

    // Hidden, it holds still; shown again, it goes on.
    vaultButton.Object().SetActive(false);
    const float held = IconScale();
    Frames(10);
    EXPECT_FLOAT_EQ(IconScale(), held);
    EXPECT_TRUE(vaultButton.IsAttentionActive());
    vaultButton.Object().SetActive(true);
    Frames(4);
    EXPECT_NE(IconScale(), held);

    vaultButton.Object().Destroy();
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), idle) << "gone with the button";
}

TEST_F(VaultPanelButtonTest, EveryPerkHasADrawingOfItsOwn) {
    const char* const names[] = {
        "Sprites/Vault/MultiplyChance",       "Sprites/Vault/SideRewardedMoney",    "Sprites/Vault/GoldOreChance",
        "Sprites/Vault/AddNumberValue",       "Sprites/Vault/OfflineEarningHour",   "Sprites/Vault/AddWheelValue",
        "Sprites/Vault/SideRewardedAutoTap",  "Sprites/Vault/SideRewardedStartCount",
        "Sprites/Vault/OfflineEarningAmount", "Sprites/Vault/SideRewardedSpeed",
    };
    std::set<UpgradeIconArt::Kind> kinds;
    std::set<std::string> plates;
    RectTransform& holder = UiTheme::MakeRect(RectTransform::Of(canvas->Object()), "Holder");
    UiTheme::AnchorCenter(holder, {100.f, 100.f});
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const UpgradeIconArt::Kind kind = UpgradeIconArt::KindOf(name);
        EXPECT_NE(kind, UpgradeIconArt::Kind::Unknown);
        kinds.insert(kind);
        const Color plate = UpgradeIconArt::PlateColor("", name);
        EXPECT_FALSE(plate == UiTheme::PanelLight) << "a plate colour of its own";
        plates.insert(std::to_string(plate.r) + "," + std::to_string(plate.g) + "," + std::to_string(plate.b));
        UpgradeIconArt::Draw(holder, name, plate);
        EXPECT_GE(holder.GetTransform().ChildCount(), 4) << "more than the unknown icon's dot";
        Frames(1); // the previous drawing goes at the frame's end
    }
    EXPECT_EQ(kinds.size(), 10u);
    EXPECT_EQ(plates.size(), 10u);
    // A known background still decides the plate; the upgrades keep theirs.
    EXPECT_TRUE(UpgradeIconArt::PlateColor("Sprites/Upgrades/RateOfFireBackground", "Sprites/Vault/MultiplyChance") ==
                UpgradeIconArt::BackgroundColor("RateOfFireBackground"));
    EXPECT_TRUE(UpgradeIconArt::PlateColor("", "Sprites/Upgrades/RateOfFireIcon") == UiTheme::PanelLight);
}

} // namespace
