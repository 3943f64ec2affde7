// The player profile (name, hidden names, promo codes) and the avatar chooser beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "PanelFixture.h"
#include "core/db/DBResources.h"
#include "engine/actions.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "engine/text_field.h"
#include "ui/PlayerProfile.h"
#include "ui/SelectAvatar.h"

namespace {

// Opens the profile on the panel stage and records the fly-ins it asks for. The hidden names are a
// static list shared by all tests, so the fixture saves them before a test and puts them back
// after it.
class ProfileTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Copied before the test body can replace the list; TearDown depends on this copy.
        names = PlayerProfile::hiddenPlayerNames;
        hookFlyIns();
    }
    void TearDown() override {
        PlayerProfile::hiddenPlayerNames = names;
        PanelTest::TearDown();
    }
    // Swaps the real fly-in for a recorder: it notes the type and the starting point and hands
    // back a bare node whose name lets a test find it among the profile's children. It has to be
    // called again after launch(), as the promo code test does.
    void hookFlyIns() {
        PanelHooks::installed().createFlyIn = [this](int type, const engine::Vec2& from) {
            flyIns.push_back({type, from});
            auto* node = engine::Node::create();
            node->setName("flyIn");
            return node;
        };
    }
    PlayerProfile* open() {
        auto* panel = PlayerProfile::create();
        stage()->addChild(panel, 1);
        return panel;
    }
    // Taps a field's plate, empties the field and types `text`, then closes the keyboard.
    void enter(const std::string& plate, const std::string& text) {
        // An ASSERT inside a helper leaves only the helper. The failure is recorded, but the
        // calling test runs on with its next line.
        ASSERT_TRUE(tap(centreOf(run->find(plate))));
        // Deletes until there is nothing left to delete, so the text of an earlier call does not
        // end up in front of the new one.
        while (run->deleteBackward()) {
        }
        if (!text.empty()) run->typeText(text);
        // The newline is what confirms the entry, so an empty text is still confirmed as an empty
        // field.
        run->typeText("\n");
    }
    static int amount(int type) { return DBResources::amountOfResource(type); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

    // The list as it was before the test, held for TearDown.
    std::vector<std::string> names;
    // Type and starting point of each fly-in, in the order they were asked for.
    std::vector<std::pair<int, engine::Vec2>> flyIns;
};

// The name and the avatar shown to a new player are defaults and not stored values. Confirming an
// empty name leaves the settings without an entry, while a real name is stored and read back by
// the next panel.
TEST_F(ProfileTest, ANewPlayerIsPlayer1WithAvatar1AndAnEmptyNameIsNotStored) {
    PlayerProfile* profile = open();
    EXPECT_EQ(profile->nameField->getString(), "Player1");
    EXPECT_EQ(profile->avatarId, 1);
    EXPECT_EQ(profile->avatarSprite->getFileName(), "Images/Store/SelectAvatar/player-profile-1.png");
    EXPECT_EQ(PlayerProfile::sharedManager(), profile);
    // The plates where the player taps them.
    EXPECT_EQ(centreOf(run->find("btnName")), engine::Vec2(1005, 735));
    EXPECT_EQ(centreOf(run->find("btnPromo")), engine::Vec2(960, 345));
    EXPECT_EQ(centreOf(run->find("btnChooseAvatar")), engine::Vec2(960, 472.5f));

    enter("btnName", "");
    // The fallback "none" comes back only if the key has no entry; a stored empty string would
    // give "" instead.
    EXPECT_EQ(settings()->getStringForKey("profileNameKey", "none"), "none");
    enter("btnName", "Ember");
    EXPECT_EQ(settings()->getStringForKey("profileNameKey"), "Ember");
    profile->removeFromParentAndCleanup(true);
    EXPECT_EQ(PlayerProfile::sharedManager(), nullptr);
    // A second panel is opened so that the name must come from the settings and not from the field
    // it was typed into.
    EXPECT_EQ(open()->nameField->getString(), "Ember");
}

// The comparison ignores letter case but needs the whole name, and there is no mark that a name
// was used: confirming it again credits again.
TEST_F(ProfileTest, AHiddenNameInAnyLetterCaseCreditsEveryTimeItIsConfirmed) {
    PlayerProfile::hiddenPlayerNames = {"Ember"};
    open();
    const int gems = amount(2);
    // A name that is merely the beginning of a hidden one credits nothing.
    enter("btnName", "Embe");
    EXPECT_EQ(amount(2), gems);
    enter("btnName", "eMBER");
    EXPECT_EQ(amount(1), 1000000);
    EXPECT_EQ(amount(2), gems + 9999999);
    EXPECT_EQ(amount(3), 1000000);
    // The player starts with 50 of type 2: 50 + 9999999 = 10000049. The second confirmation below
    // adds the same again, 10000049 + 9999999 = 20000048.
    EXPECT_EQ(amount(2), 10000049);
    enter("btnName", "eMBER");
    EXPECT_EQ(amount(2), 20000048);
}

// Holds only if the other tests put the shared list back, because one of them fills it with a name
// that is also tried here.
TEST_F(ProfileTest, WithTheBuildsOwnNamesNoNameCredits) {
    EXPECT_TRUE(PlayerProfile::hiddenPlayerNames.empty());
    open();
    const int gems = amount(2);
    for (const char* name : {"Ember", "eMBER", "Player", "Velks"})
        enter("btnName", name);
    EXPECT_EQ(amount(2), gems);
}

// Follows codes through four stages: near misses, the first payment, a repeat in the same run, and
// a repeat after a new launch, where two other codes still pay their own amounts.
TEST_F(ProfileTest, OnlyAnExactCodePaysItsGemsOnceWithAFlyInFromThePromoPlate) {
    PlayerProfile* profile = open();
    const int gems = amount(2);
    // The untouched field, spaces and another letter case match nothing.
    ASSERT_TRUE(tap(centreOf(run->find("btnPromo"))));
    run->typeText("\n");
    for (const char* text : {" VELKSAMPLE03", "velksample03", "VELKSAMPLE03 "})
        enter("btnPromo", text);
    EXPECT_EQ(amount(2), gems);
    EXPECT_TRUE(flyIns.empty());

    // Taken after the failed attempts, so the difference below counts the writes of the successful
    // entry alone.
    const int writes = settings()->writeCount();
    enter("btnPromo", "VELKSAMPLE03");
    EXPECT_EQ(amount(2), gems + 150);
    EXPECT_TRUE(settings()->getBoolForKey("promoCodeRedeemed_3"));
    // Exactly one settings write, the flag set for this code. The flag's key carries the code's
    // number, 3, and not its text.
    EXPECT_EQ(settings()->writeCount(), writes + 1);
    ASSERT_EQ(flyIns.size(), 1u);
    EXPECT_EQ(flyIns[0].first, 2);
    // The same point the first test finds as the centre of the promo plate.
    EXPECT_EQ(flyIns[0].second, engine::Vec2(960, 345));
    engine::Node* flyIn = profile->getChildByName("flyIn");
    ASSERT_NE(flyIn, nullptr);
    EXPECT_EQ(flyIn->getLocalZOrder(), 10);

    enter("btnPromo", "VELKSAMPLE03");
    EXPECT_EQ(amount(2), gems + 150);
    // The refused repeat starts no second fly-in either.
    EXPECT_EQ(flyIns.size(), 1u);

    launch();
    // The hook and the panel are set up anew after the launch, while the gems and the used mark
    // have to survive it.
    hookFlyIns();
    open();
    enter("btnPromo", "VELKSAMPLE03");
    EXPECT_EQ(amount(2), gems + 150);
    enter("btnPromo", "VELKSAMPLE05");
    // 150 from the first code plus 250 from this one; the next code adds 50 and makes 450.
    EXPECT_EQ(amount(2), gems + 400);
    enter("btnPromo", "VELKSAMPLE01");
    EXPECT_EQ(amount(2), gems + 450);

    std::ifstream file(settings()->getFilePath());
    // Reads the whole file as one string. The extra parentheses round the first iterator keep the
    // line from being parsed as a function declaration.
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("promoCodeRedeemed_5"), std::string::npos);
    // The settings file may tell which numbers were redeemed, but not what the codes look like.
    EXPECT_EQ(stored.find("VELKSAMPLE"), std::string::npos);
}

// The database refuses the gems (a full disk): the code is not marked, nothing flies in, and the
// code pays once there is room again.
TEST_F(ProfileTest, APromoCodeWhoseGemsAreNotStoredStaysUnused) {
    open();
    const int gems = amount(2);
    sqlite3* player = run->app() ? static_cast<GameApplication*>(run->app())->UserDatabase : nullptr;
    ASSERT_NE(player, nullptr);
    const auto pages = [&](const std::string& sql) {
        sqlite3_exec(player, sql.c_str(), nullptr, nullptr, nullptr);
    };
    // The trigger aborts each UPDATE on the resources table, which undoes that statement, while
    // reading still works. So the amounts can be compared although storing fails.
    pages("CREATE TRIGGER full BEFORE UPDATE ON resources BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Keeps whatever is printed during the failing entry out of the test's output; the captured
    // text is dropped.
    testing::internal::CaptureStdout();
    enter("btnPromo", "VELKSAMPLE03");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(amount(2), gems);
    // The mark has to depend on the gems being stored. Set regardless, it would cost the player
    // the code without paying.
    EXPECT_FALSE(settings()->getBoolForKey("promoCodeRedeemed_3"));
    EXPECT_TRUE(flyIns.empty());
    pages("DROP TRIGGER full");
    enter("btnPromo", "VELKSAMPLE03");
    EXPECT_EQ(amount(2), gems + 150);
    EXPECT_TRUE(settings()->getBoolForKey("promoCodeRedeemed_3"));
}

// The content moves between 0 and 540, half the screen height. Each move is caught once on its
// way, after 0.25 s, and once at its end, after 0.55 s in all.
TEST_F(ProfileTest, ThePromoFieldLiftsTheContentAboveTheKeyboardAndBack) {
    PlayerProfile* profile = open();
    ASSERT_TRUE(tap(centreOf(run->find("btnPromo"))));
    run->advance(0.25);
    EXPECT_GT(profile->contentNode->getPosition().y, 0);
    EXPECT_LT(profile->contentNode->getPosition().y, 540);
    run->advance(0.3);
    EXPECT_EQ(profile->contentNode->getPosition(), engine::Vec2(0, 540));
    run->typeText("\n");
    run->advance(0.25);
    EXPECT_GT(profile->contentNode->getPosition().y, 0);
    run->advance(0.3);
    EXPECT_EQ(profile->contentNode->getPosition(), engine::Vec2(0, 0));

    // Closing the keyboard halfway up stops the lift and goes back from there.
    ASSERT_TRUE(tap(centreOf(run->find("btnPromo"))));
    run->advance(0.25);
    run->typeText("\n");
    // Long enough for a whole move. Had the lift not been stopped, it would still be pulling the
    // content towards 540.
    run->advance(0.55);
    EXPECT_EQ(profile->contentNode->getPosition(), engine::Vec2(0, 0));
}

// Both buttons pass a panel number on. The profile is still there after the first tap, since its
// second button can be tapped, and it is gone after the second.
TEST_F(ProfileTest, TheChooseAndDragonBookButtonsAskTheHud) {
    open();
    tap(centreOf(run->find("btnChooseAvatar")));
    EXPECT_EQ(calls.back(), "openPanel 903");
    tap(centreOf(run->find("btnDragonBook")));
    EXPECT_EQ(calls.back(), "openPanel 701");
    EXPECT_EQ(shown<PlayerProfile>(), 0);
    EXPECT_EQ(PlayerProfile::sharedManager(), nullptr);
}

class AvatarTest : public PanelTest {
  protected:
    SelectAvatar* open() {
        auto* chooser = SelectAvatar::create();
        stage()->addChild(chooser, 1);
        return chooser;
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
};

// With nothing stored the avatar is number 1. Avatar numbers start at 1 and the button list at 0,
// so avatar n belongs to button n - 1.
TEST_F(AvatarTest, TheMarkerStartsOnTheStoredAvatar) {
    SelectAvatar* chooser = open();
    EXPECT_EQ(chooser->selectedAvatarId, 1);
    ASSERT_NE(chooser->selectedMarker, nullptr);
    // The marker is a child of the chosen button, so its parent tells which avatar is marked.
    EXPECT_EQ(chooser->selectedMarker->getParent(), chooser->avatarButtons[0]);
    EXPECT_EQ(chooser->avatarButtons.size(), 12u);
    // Two rows of six 96-point pictures, 135 apart.
    EXPECT_EQ(centreOf(chooser->avatarButtons[0]), engine::Vec2(960 - 240, 600));
    // The last picture of the second row: six columns 96 apart make x = 720 + 5 * 96 = 1200, and
    // the rows are 135 apart, 600 - 135 = 465.
    EXPECT_EQ(centreOf(chooser->avatarButtons[11]), engine::Vec2(960 + 240, 465));
}

// The profile stays open under the chooser, so its picture has to change through the save itself
// and not through being opened again.
TEST_F(AvatarTest, SavingAChoiceStoresItAndTheOpenProfileShowsItAtOnce) {
    PlayerProfile* profile = PlayerProfile::create();
    stage()->addChild(profile, 1);
    SelectAvatar* chooser = open();
    tap(centreOf(chooser->avatarButtons[7]));
    EXPECT_EQ(chooser->selectedAvatarId, 8);
    EXPECT_EQ(chooser->selectedMarker->getParent(), chooser->avatarButtons[7]);
    // The marker has moved, not been copied: the first button no longer has one.
    EXPECT_EQ(chooser->avatarButtons[0]->getChildByName("imgSelected"), nullptr);
    tap(centreOf(run->find("btnSave")));
    EXPECT_EQ(settings()->getIntegerForKey("profileCharacterId"), 8);
    EXPECT_EQ(profile->avatarSprite->getFileName(), "Images/Store/SelectAvatar/player-profile-8.png");
    EXPECT_EQ(shown<SelectAvatar>(), 0);
}

// Covers the two ways out that must not write: the cross after a changed choice, and the save
// button with the choice unchanged.
TEST_F(AvatarTest, ClosingWithoutSavingOrSavingNoChangeStoresNothing) {
    SelectAvatar* chooser = open();
    tap(centreOf(chooser->avatarButtons[2]));
    tap(centreOf(chooser->crossButton));
    EXPECT_EQ(shown<SelectAvatar>(), 0);
    // An empty type means the key has no entry at all, which a read with a default value could not
    // tell from a stored 1.
    EXPECT_EQ(settings()->typeForKey("profileCharacterId"), "");

    chooser = open();
    // A tap on the avatar that is already chosen counts as no change.
    tap(centreOf(chooser->avatarButtons[0]));
    tap(centreOf(run->find("btnSave")));
    EXPECT_EQ(shown<SelectAvatar>(), 0);
    EXPECT_EQ(settings()->typeForKey("profileCharacterId"), "");
}

}  // namespace
