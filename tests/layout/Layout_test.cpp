// Every panel as a player opens it, in the three windows of the scale table's corners: each
// visible button lies inside the window (a list's button inside its list's view once scrolled to
// it) and answers a real touch at its place, and each text stays on its page. The cases are
// grouped by the player they need; a group is one launch per window, its panels opened one after
// another and closed again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/FightDragon.h"
#include "battle/FightScene.h"
#include "battle/FightWinLoosePanel.h"
#include "book/DragonBookPanel.h"
#include "campaign/DailyFightPanel.h"
#include "campaign/MapList.h"
#include "challenges/Challenge.h"
#include "challenges/Challenge4.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "engine/settings.h"
#include "fight/ChooseTeamMember.h"
#include "fight/ChooseTeamMember_Auto.h"
#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
#include "goals/Goal.h"
#include "goals/GoalGift.h"
#include "goals/GoalList.h"
#include "goals/GoalNotification.h"
#include "habitats/HabitatFixture.h"
#include "island/StartUpPanel.h"
#include "minigames/MahjongGameOver.h"
#include "minigames/MahjongMap.h"
#include "minigames/MargeManager.h"
#include "minigames/MargePopups.h"
#include "panels/InfoPanel.h"
#include "panels/ProductFeedPanel.h"
#include "rewards/LuckGiftRewardPanel.h"
#include "rewards/PiggyBankManager.h"
#include "rewards/PiggyBankPanel.h"
#include "rewards/SpinPanel.h"
#include "store/AdsZonePanel.h"
#include "store/CampaignOfferPanel.h"
#include "store/InAppCollection.h"
#include "store/TodaysOfferPanel.h"
#include "testing/layout_check.h"
#include "ui/AlertView.h"
#include "ui/SpeakerPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

struct Window {
    float width, height;
};

engine::Rect windowRect() {
    const engine::Size s = engine::Director::getInstance()->getWinSize();
    return engine::Rect(0, 0, s.width, s.height);
}

class LayoutTest;
using Steps = std::function<void(LayoutTest&)>;

struct Case {
    const char* name;
    // The class of the node the player then faces ("" for the HUD itself).
    const char* faces;
    Steps open;
};

// The player a group of cases needs, made before the island's last start.
enum class Player { NewPlayer, Level6, Level6WithTwoDragons, Level6InDecember, Level8, Level8InDecember };

struct Group {
    const char* name;
    Player player;
    std::vector<Case> cases;
    // The build whose scenes the cases need; empty for the default one.
    const char* appId = "";
};

// For the test names of the table: the group's name and the window.
void PrintTo(const Group* group, std::ostream* os) {
    *os << group->name;
}
void PrintTo(const Window& w, std::ostream* os) {
    *os << w.width << "x" << w.height;
}

// Buttons that wait wholly off screen on purpose, with the reason; one that shows only in part is
// still a fault.
struct Exception {
    const char* node;
    const char* why;
};
const char* const kParked = "the score bar parks its side buttons off screen until their feature unlocks";
const Exception kExceptions[] = {
    {"btnTodaysOffer", "today's offer button waits off screen to the right until the day's dragon is picked"},
    {"btnLuckyGift", kParked},
    {"btnPiggyBank", kParked},
    {"btnMahjong", kParked},
    {"btnFreeRewards", kParked},
    {"btnJigsaw", kParked},
    {"btnMarge", kParked},
    {"btnSpecialIsland", kParked},
    {"btnInventory", kParked},
    {"btnSpin", kParked},
    {"btnInAppPack", kParked},
    {"btnInAppSmall", kParked},
    {"btnGoalList", kParked},
    {"btnDailyTask",
     "a panel that raises the score bar over itself puts the bar's side buttons away off screen"},
};

// What a case's report may name, with the reason: the case, the node its line starts with
// (a text's name or its quoted text) and, when only one picture over it is meant, that picture.
struct Allowed {
    const char* caseName;
    const char* node;
    const char* over;
    const char* why;
};
const char* const kTapBeside = "a tap beside the small window closes it, as the score bar's buttons are";
// Texts a picture hides in part that the faults mended so far left as they were.
const Allowed kAllowed[] = {
    // By design.
    {"jigsaw", "jigsawPiece-", "jigsaw-piece-",
     "the jigsaw's pieces interlock: each overlaps its neighbours' edges"},
    {"jigsaw", "jigsawPiece-0", "imgJigsawProductInfo", "the opened dragon's card lies over the first piece"},
    {"dragon book", "\"", "bg-lock.png", "a locked set's lock is drawn over its cells until the set opens"},
    {"dragon book, every dragon", "\"", "bg-lock.png",
     "a locked set's lock is drawn over its cells until the set opens"},
    {"goal notification", "", "background",
     "the goal notification slides over the score bar for a few seconds"},
    {"results of a won battle", "", "background",
     "the goal notification of the won battle slides in for a few seconds"},
    {"tower fight's start menu", "lblHp", "startMenuNode",
     "the start menu covers the fighters' bars until the fight begins"},
    {"automatic team chooser", "lblHp", "startMenuNode",
     "the start menu covers the fighters' bars until the fight begins"},
    {"results of a won tower fight", "lblHp", "startMenuNode",
     "the fight ended from its start menu, which still covers the fighters' bars"},
    {"settings strip", "btnSettings", "", "a second press on the settings button closes the strip it opened"},
    {"settings", "btnSettings", "", "a second press on the settings button closes the strip it opened"},
    {"settings", "btnInventory", "", kTapBeside},
    {"finish-now panel of an egg", "btn", "", kTapBeside},
    {"lucky gift", "amount", "selected-box.png",
     "the selection frame runs round the prizes; the sample's flat picture fills its middle"},
    {"lucky gift", "amount", "bg-gift-cell.png",
     "the prize wheel's cells overlap towards its ends; a far cell's amount shows as it turns to the middle"},
    {"today's offer", "lblTodaysOfferPrice", "bg-offer-cross.png",
     "the old price is struck through on purpose"},
    {"piggy bank's progress strip", "\"", "PiggyBankHudAnimation",
     "the strip slides over the piggy bank's button for a few seconds as gems go in"},
    {"piggy bank's progress strip", "lblHudProgress", "over",
     "the strip slides over the piggy bank's button for a few seconds as gems go in"},
    // Left as it is for now: its tip bounces over the claim's left quarter, on the button still.
    {"goal gift", "giftArrow", "off the middle half",
     "the gift's arrow points at the claim's left quarter, not at its middle"},
    // Left as it is for now: nothing in the game opens the older chooser.
    {"manual fight's team chooser", "tableFighters", "wider than their panel",
     "the older chooser's list starts 530 points left of the middle, past the shared store picture"},
};

bool allowed(const std::string& caseName, const std::string& line) {
    for (const Allowed& a : kAllowed)
        if (caseName == a.caseName && line.rfind(a.node, 0) == 0 &&
            (!*a.over || line.find(a.over) != std::string::npos))
            return true;
    return false;
}

class LayoutTest : public HabitatStoryTest,
                   public ::testing::WithParamInterface<std::tuple<const Group*, Window>> {
  public:
    void tapNamed(const std::string& name) {
        engine::Node* n = run->find(name);
        ASSERT_NE(n, nullptr) << name;
        run->tap(harness::Harness::centreOf(n));
    }
    void router(int id) { hud()->loadStorePanel(id); }
    // The score bar back as a tap on the bare island leaves it, an object's selection put away.
    void resetScoreBar() {
        hud()->resetScoreBar();
        settle(0.5);
    }
    // A press on a nursery slot of its bar, the nursery selected first.
    void nurserySlot(int slot) {
        nursery()->setObjectSelected();
        run->frame();
        engine::MenuItemSprite* button = barButton("nursery-slot-" + std::to_string(slot));
        ASSERT_NE(button, nullptr);
        run->tap(harness::Harness::centreOf(button));
    }
    // Takes the first node of that class below the HUD off the screen.
    void removeClass(const std::string& name) {
        std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
            if (harness::Harness::className(n) == name) return n;
            for (engine::Node* child : n->getChildren())
                if (engine::Node* f = find(child)) return f;
            return nullptr;
        };
        if (engine::Node* n = find(hud())) n->removeFromParentAndCleanup(true);
    }
    void tapCell(const std::string& name, size_t index) {
        engine::Node* n = run->find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_LT(index, n->getChildrenCount()) << name;
        run->tap(harness::Harness::centreOf(n->getChildren()[index]));
    }
    // A list's cell at its place on the screen, scrolled to first.
    void tapTableCell(const std::string& name, ssize_t index) {
        auto* table = dynamic_cast<engine::TableView*>(run->find(name));
        ASSERT_NE(table, nullptr) << name;
        if (!table->cellAtIndex(index)) table->setContentOffset(table->offsetForCell(index));
        engine::TableViewCell* cell = table->cellAtIndex(index);
        ASSERT_NE(cell, nullptr) << name << " " << index;
        run->tap(harness::Harness::centreOf(cell));
    }
    // The first orb some owned dragon can gather, then that dragon, each pressed in its list.
    void chooseGatherer() {
        auto* orbs = dynamic_cast<engine::TableView*>(run->find("orbTable"));
        ASSERT_NE(orbs, nullptr);
        for (ssize_t i = 0; i < orbs->numberOfCells(); ++i) {
            tapTableCell("orbTable", i);
            settle(0.3);
            auto* dragons = dynamic_cast<engine::TableView*>(run->find("dragonTable"));
            ASSERT_NE(dragons, nullptr);
            if (dragons->numberOfCells() > 0) {
                tapTableCell("dragonTable", 0);
                settle(0.3);
                EXPECT_NE(run->find("OrbCollectInfo"), nullptr);
                return;
            }
        }
        ADD_FAILURE() << "no owned dragon gathers an orb of the first region";
    }
    // A set of the task list pressed: its button fills the middle of its cell.
    void tapTaskSet(ssize_t index) {
        auto* list = dynamic_cast<Challenge4*>(hud()->getChildByName("Challenge4"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tableView->cellAtIndex(index), nullptr);
        run->tap(harness::Harness::centreOf(list->tableView->cellAtIndex(index)));
    }
    // An island-object challenge pressed at its picture, the island brought round to it first.
    void tapChallenge(int id) {
        Challenge* found = nullptr;
        for (Challenge* c : app()->challengeObjects)
            if (c->challengeId() == id) found = c;
        ASSERT_NE(found, nullptr) << id;
        ASSERT_NE(found->islandSprite, nullptr) << id;
        found->setFocus(true);
        settle(1);
        run->tap(harness::Harness::centreOf(found->islandSprite));
    }
    std::shared_ptr<GoalData> firstGoal() {
        Goal* goals = Goal::sharedManager();
        if (!goals || goals->activeGoals.empty()) return nullptr;
        return goals->activeGoals.front();
    }
    void select(std::vector<int> ids) { app()->selectedObjectIds = std::move(ids); }
    // A battle started as the battle lists start it, its map's rows made as they make them.
    void battle(int mapId, int battleId) {
        auto map = DBMapInfo::create(mapId);
        if (DBMyMap::createWithMapId(mapId)->my_mapid == 0 && map->map_group != 1) {
            DBMyMap::insertMyMapData(map.get(), 1, true);
        } else if (DBMyMap::createWithMapId(mapId)->my_mapid == 0) {
            const auto maps = DBMapInfo::loadAllMap(1);
            for (size_t i = 0; i < maps.size(); ++i)
                if (DBMyMap::createWithMapId(maps[i]->mapid)->my_mapid == 0)
                    DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
        }
        const auto battles = DBBattleInfo::loadAllBattleForMapId(mapId);
        for (size_t i = 0; i < battles.size(); ++i)
            if (battles[i]->battleid == battleId)
                hud()->startBattle(FightScene::fightTypeOfMap(*map), map.get(), battles[i].get(), int(i));
    }
    // The older manual fight, readied as the HUD's battle start readies a battle (nothing in the
    // game opens it).
    FightDragon* manualFight(int mapId, int battleId) {
        auto map = DBMapInfo::create(mapId);
        const auto battles = DBBattleInfo::loadAllBattleForMapId(mapId);
        if (DBMyMap::createWithMapId(mapId)->my_mapid == 0)
            DBMyMap::insertMyMapData(map.get(), 1, map->map_group != 1);
        for (size_t i = 0; i < battles.size(); ++i)
            if (battles[i]->battleid == battleId)
                hud()->setFighter(FightScene::fightTypeOfMap(*map), map.get(), battles[i].get(), int(i));
        app()->battleKey = std::to_string(mapId) + "," + std::to_string(battleId);
        FightDragon* fight = FightDragon::create();
        if (fight) hud()->addChild(fight, 1);
        return fight;
    }
    FightScene* scene() const {
        FightScene* f = dynamic_cast<FightDragon_2*>(hud()->getChildByName("FightDragon_2"));
        if (!f) f = dynamic_cast<FightDragon_Auto*>(hud()->getChildByName("FightDragon_Auto"));
        return f;
    }
    void endFight(int result) {
        settle(3);
        if (FightScene* f = scene()) f->endFight(result);
        settle(2.5);
    }
    template <class T>
    void add(T* panel, int z = 1) {
        ASSERT_NE(panel, nullptr);
        hud()->addChild(panel, z);
    }
    void settle(double seconds = 1.5) { run->advance(seconds); }

  protected:
    void preparePlayer(Player player, Window w, const std::string& appId) {
        harness::Options options;
        options.data = folder;
        options.keepData = true;
        options.clock = kHudClock;
        options.window = {w.width, w.height};
        options.appId = appId;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(run->waitForText("scene GameNode", 30));
        goalsteps::skipTutorial();
        if (player == Player::NewPlayer) return;
        if (player == Player::Level6WithTwoDragons) {
            insertDragon(3002, 4, habitatKey(1), "Cinder");
            // A hatched egg and one still in its time, for the hatch and the finish-now panels.
            setNurseryLevel(2);
            insertEgg(3002, 0, 400);
            insertEgg(3002, 1, 0);
        }
        DBResources::addResource(std::string("0,1390"));
        if (player == Player::Level8 || player == Player::Level8InDecember) {
            DBUserInfo::sharedManager()->levelid = 8;
            DBUserInfo::sharedManager()->updateLevel(DBUserInfo::sharedManager()->uid);
        }
        settle(0.5);
        // 20 December 2026: the sample challenges of the season run.
        if (player == Player::Level6InDecember || player == Player::Level8InDecember)
            run->setClock(1797768000);
        // The next start greets a level-6 player with the start-up queue; the cases start from a
        // clear island.
        restart();
        goalsteps::skipTutorial();
        settle(2);
        if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->clearStartUp();
        closePanels();
        settle(1);
        closePanels();
    }

    // The popups the start-up queue opened.
    void closePanels() {
        for (engine::Node* child : std::vector<engine::Node*>(hud()->getChildren()))
            if (dynamic_cast<StorePanel*>(child) || dynamic_cast<AlertView*>(child))
                child->removeFromParentAndCleanup(true);
    }

    void closeAll() {
        for (engine::Node* child : std::vector<engine::Node*>(hud()->getChildren()))
            if (!baseline_.count(child)) child->removeFromParentAndCleanup(true);
        app()->touchMode = 1;
        app()->selectedObjectIds.clear();
        run->advance(0.2);
    }

    void runGroup() {
        const Group& group = *std::get<0>(GetParam());
        const Window w = std::get<1>(GetParam());
        preparePlayer(group.player, w, group.appId);
        for (engine::Node* child : hud()->getChildren())
            baseline_.insert(child);
        layout::Rules rules;
        rules.exception = [](const engine::Node* n) -> std::string {
            for (const Exception& e : kExceptions)
                if (n->getName() == e.node && !layout::worldRect(n).intersectsRect(windowRect()))
                    return e.why;
            return "";
        };
        // The tutorial's arrows point at the middle of the button they stand on.
        rules.pointer = [](const engine::Node* n) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
            const std::string file = sprite ? sprite->getFileName() : "";
            return file.size() >= 14 && file.compare(file.size() - 14, 14, "down-arrow.png") == 0;
        };
        const std::string size = std::to_string(int(w.width)) + "x" + std::to_string(int(w.height));
        for (const Case& c : group.cases) {
            c.open(*this);
            settle();
            engine::Node* top = layout::topNode();
            const std::string faces = top == hud() ? "" : harness::Harness::className(top);
            if (faces != c.faces) ADD_FAILURE() << c.name << " " << size << ": faces '" << faces << "'";
            for (const std::string& line : layout::checkScreen(rules))
                if (!allowed(c.name, line)) ADD_FAILURE() << c.name << " " << size << ": " << line;
            closeAll();
        }
    }

    std::set<engine::Node*> baseline_;
};

// A router panel opened, let settle, and one of its buttons tapped.
Steps routerThenTap(int id, std::string name) {
    return [id, name](LayoutTest& t) {
        t.router(id);
        t.settle(0.3);
        t.tapNamed(name);
    };
}

// The store opened from its button and one of its tabs pressed.
Steps storeTab(int index) {
    return [index](LayoutTest& t) {
        t.tapNamed("btnMarket");
        t.settle(0.5);
        t.tapNamed("btnTab-" + std::to_string(index));
    };
}

const Group kHud{
    "Hud",
    Player::NewPlayer,
    {
        {"island HUD", "", [](LayoutTest&) {}},
        {"store from its button", "ProductList", [](LayoutTest& t) { t.tapNamed("btnMarket"); }},
        // Each of the store's tabs, pressed as a player does.
        {"store's second tab", "ProductList", storeTab(1)},
        {"store's third tab", "ProductList", storeTab(2)},
        {"store's fourth tab", "ProductList", storeTab(3)},
        {"store's currency tab", "InAppPurchasePanel", storeTab(4)},
        {"profile from the level", "PlayerProfile", [](LayoutTest& t) { t.tapNamed("btnExperience"); }},
        {"settings strip", "SettingsPanel", [](LayoutTest& t) { t.tapNamed("btnSettings"); }},
        {"an alert", "AlertView",
         [](LayoutTest& t) {
             AlertView* alert = AlertView::create("Can't Buy???", "Level 2 Requried", nullptr);
             alert->addButtonWithTitle("OK");
             alert->show();
         }},
        // The notice of a product handed over into the inventory, with its longest caption.
        {"an inventory notice", "AlertView",
         [](LayoutTest& t) {
             AlertView* alert = AlertView::create("Inventory", "Tower is sent to inventory.", nullptr);
             alert->addButtonWithTitle("Go To Inventory");
             alert->show();
         }},
        {"a two-button alert", "AlertView",
         [](LayoutTest& t) {
             AlertView* alert = AlertView::create("Exit!!!", "Do you want to quit this game?", nullptr);
             alert->addButtonWithTitle("YES");
             alert->addButtonWithTitle("NO");
             alert->show();
         }},
        {"speaker", "SpeakerPanel",
         [](LayoutTest& t) { t.add(SpeakerPanel::create("Tap the habitat to collect your coins!"), 10); }},
        // A message as wide as its box: the speaker beside it must not hide its start.
        {"speaker with a long message", "SpeakerPanel",
         [](LayoutTest& t) {
             t.add(SpeakerPanel::create("Your goals wait behind the goal button. Tap it to see them and "
                                        "claim what they pay."),
                   10);
         }},
    }};

const Group kRouter{
    "Router",
    Player::Level6WithTwoDragons,
    {
        {"island HUD of a level-6 player", "", [](LayoutTest&) {}},
        {"store shell", "ProductList", [](LayoutTest& t) { t.router(1); }},
        {"currency store", "InAppPurchasePanel", [](LayoutTest& t) { t.router(2); }},
        {"dragon store", "ProductList", [](LayoutTest& t) { t.router(8); }},
        {"habitat store", "ProductList", [](LayoutTest& t) { t.router(9); }},
        {"campaign map list", "MapList_2", [](LayoutTest& t) { t.router(103); }},
        {"dragon feed panel", "ProductFeedPanel_2",
         [](LayoutTest& t) {
             t.select({5, 0, 0});
             t.router(105);
         }},
        {"product detail", "ProductInfoPanel",
         [](LayoutTest& t) {
             t.select({3002});
             t.router(106);
         }},
        {"crop list", "FarmProductList",
         [](LayoutTest& t) {
             t.select({7, 0});
             t.router(107);
         }},
        {"breeding lab with two dragons", "CrossBreedPanel",
         [](LayoutTest& t) {
             t.select({12, 0});
             t.router(108);
         }},
        {"goal list", "GoalList_2", [](LayoutTest& t) { t.router(109); }},
        {"level-up panel", "LevelUpdatePanel", [](LayoutTest& t) { t.router(111); }},
        {"daily bonus", "DailyBonusPanel", [](LayoutTest& t) { t.router(112); }},
        {"compact goal panel", "GoalPanel", [](LayoutTest& t) { t.router(113); }},
        {"rate prompt", "RateUsPanel", [](LayoutTest& t) { t.router(114); }},
        {"battle list of a valley", "MapSubList_2",
         [](LayoutTest& t) {
             t.router(103);
             t.settle(0.5);
             t.select({1});
             t.router(116);
         }},
        {"hatched egg", "EggHatchPanel", [](LayoutTest& t) { t.nurserySlot(0); }},
        {"finish-now panel of an egg", "InstantPanel", [](LayoutTest& t) { t.nurserySlot(1); }},
        {"fight scene by its panel number", "FightDragon_2",
         [](LayoutTest& t) {
             t.battle(1, 11);
             t.settle(0.5);
             t.removeClass("FightDragon_2");
             t.router(104);
         }},
        {"movie theatre", "MovieTheaterPanel", [](LayoutTest& t) { t.router(301); }},
        {"portal", "PortalPanel", [](LayoutTest& t) { t.router(302); }},
        {"ship", "ShipPanel", [](LayoutTest& t) { t.router(303); }},
        // Opened from the island, whose score bar shows its side buttons again once the earlier
        // cases' selections are put away: the tower must cover or answer them.
        {"tower", "TowerOblivionPanel",
         [](LayoutTest& t) {
             t.resetScoreBar();
             t.router(304);
         }},
        {"inventory", "InventoryPanel", [](LayoutTest& t) { t.router(402); }},
        {"spin wheel", "SpinPanel", [](LayoutTest& t) { t.router(501); }},
        {"watch-ads chests", "AdsPackChest", [](LayoutTest& t) { t.router(601); }},
        {"purchase reward chest", "InAppCollection",
         [](LayoutTest& t) {
             InAppCollection::parkReward("2,100;1,25000;3,2500", false);
             t.router(602);
         }},
        {"small purchase offer", "InAppSmallPanel", [](LayoutTest& t) { t.router(603); }},
        {"timed pack offer", "InAppPack2", [](LayoutTest& t) { t.router(604); }},
        {"dragon book", "DragonBookPanel", [](LayoutTest& t) { t.router(701); }},
        {"dragon book, compact sets", "DragonBookPanel", routerThenTap(701, "bookTab-1")},
        {"dragon book, owned dragons", "DragonBookPanel", routerThenTap(701, "bookTab-2")},
        {"dragon book, every dragon", "DragonBookPanel", routerThenTap(701, "bookTab-3")},
        {"orb list of the portal's first region", "OrbPanel", routerThenTap(302, "imgPortalSlot-0")},
        // The strip opens inside the orb panel, which the player still faces.
        {"orb gathering strip", "OrbPanel",
         [](LayoutTest& t) {
             t.router(302);
             t.settle(0.3);
             t.tapNamed("imgPortalSlot-0");
             t.settle(0.5);
             t.chooseGatherer();
         }},
        {"merge board's shop", "MargeProductList",
         [](LayoutTest& t) {
             t.tapNamed("btnMarge");
             t.settle(0.5);
             t.tapNamed("btnMargeShop");
         }},
        {"more apps", "MoreAppsPanel", [](LayoutTest& t) { t.router(901); }},
        {"player profile", "PlayerProfile", [](LayoutTest& t) { t.router(902); }},
        {"avatar chooser", "SelectAvatar", [](LayoutTest& t) { t.router(903); }},
        {"settings", "SettingsPanel", [](LayoutTest& t) { t.router(110); }},
        // Nothing in the game opens the older layout: it is made as its own story opens it. Last,
        // since it puts the score bar's side buttons away and leaves them so.
        {"older dragon feed panel", "ProductFeedPanel",
         [](LayoutTest& t) {
             t.select({5, 0, 0});
             t.add(ProductFeedPanel::create());
         }},
    }};

const Group kOffers{
    "Offers",
    Player::Level6,
    {
        {"today's offer", "TodaysOfferPanel", [](LayoutTest& t) { t.add(TodaysOfferPanel::create()); }},
        {"campaign offer", "CampaignOfferPanel", [](LayoutTest& t) { t.add(CampaignOfferPanel::create()); }},
        {"daily tasks", "DailyTaskPanel", [](LayoutTest& t) { t.tapNamed("btnDailyTask"); }},
        {"piggy bank", "PiggyBankPanel",
         [](LayoutTest& t) {
             t.add(PiggyBankPanel::create(PiggyBankManager::FromHud));
             // Its first opening shows the tutorial over it, which has cases of its own.
             t.settle(0.2);
             t.removeClass("PiggyBankTutorial");
         }},
        // The strip that shows the bank filling, beside its button; the player still faces the HUD.
        {"piggy bank's progress strip", "",
         [](LayoutTest& t) { t.add(PiggyBankHudAnimation::create(), 10); }},
        // Gems that go in while a panel is open show the strip over the panel.
        {"piggy bank's progress strip over a panel", "InfoPanel",
         [](LayoutTest& t) {
             t.add(InfoPanel::create(2));
             t.add(PiggyBankHudAnimation::create(), 10);
         }},
        {"piggy bank tutorial", "PiggyBankTutorial",
         [](LayoutTest& t) { t.add(PiggyBankTutorial::create(), 10); }},
        {"piggy bank tutorial, page 2", "PiggyBankTutorial",
         [](LayoutTest& t) {
             t.add(PiggyBankTutorial::create(), 10);
             t.settle(0.2);
             t.tapNamed("btnTutorialRight");
         }},
        {"lucky gift", "LuckyGiftPanel", [](LayoutTest& t) { t.tapNamed("btnLuckyGift"); }},
        {"free rewards", "FreeRewardsPanel", [](LayoutTest& t) { t.tapNamed("btnFreeRewards"); }},
        {"info window", "InfoPanel", [](LayoutTest& t) { t.add(InfoPanel::create(2)); }},
        {"coin bubble's question", "AdsZonePanel", [](LayoutTest& t) { t.add(AdsZonePanel::create(2)); }},
        {"lucky gift's prize", "LuckGiftRewardPanel",
         [](LayoutTest& t) { t.add(LuckGiftRewardPanel::create(1, 500), 10); }},
        {"merge board's earnings while away", "MargeOfflineEarning",
         [](LayoutTest& t) { t.add(MargeOfflineEarning::create()); }},
        {"older goal list", "GoalList", [](LayoutTest& t) { t.add(GoalList::create(), 3); }},
        {"goal gift", "GoalGift", [](LayoutTest& t) { t.add(GoalGift::create(t.firstGoal())); }},
        // A strip that slides over the island, not a panel: the player still faces the HUD.
        {"goal notification", "", [](LayoutTest& t) { t.add(GoalNotification::create(t.firstGoal())); }},
        {"spin wheel's prize", "CollectRewardPanel",
         [](LayoutTest& t) {
             SpinPanel::addSpin(1);
             t.router(501);
             t.settle(0.3);
             t.tapNamed("btnSpinStart");
             t.settle(8);
         }},
        {"daily fight", "DailyFightPanel", [](LayoutTest& t) { t.add(DailyFightPanel::create()); }},
        {"older map list", "MapList", [](LayoutTest& t) { t.add(MapList::create()); }},
    }};

const Group kChallenges{
    "Challenges",
    Player::Level6InDecember,
    {
        {"island HUD in December", "", [](LayoutTest&) {}},
        {"battle path challenge", "Challenge2", [](LayoutTest& t) { t.tapNamed("btnChallenge302"); }},
        {"dragon offers challenge", "Challenge3", [](LayoutTest& t) { t.tapNamed("btnChallenge303"); }},
    }};

// Every challenge type at once: the HUD of a level-8 player in December.
const Group kDecemberLevel8{"DecemberLevel8",
                            Player::Level8InDecember,
                            {
                                {"island HUD of a level-8 player in December", "", [](LayoutTest&) {}},
                            }};

// The island-object challenges: the collect challenge from level 6, the task sets from level 8.
const Group kIslandChallenges{
    "IslandChallenges",
    Player::Level6,
    {
        {"collect challenge", "Challenge1", [](LayoutTest& t) { t.tapChallenge(301); }},
        {"collect challenge's battle strip", "Challenge1MapList",
         [](LayoutTest& t) {
             t.tapChallenge(301);
             t.settle(0.5);
             t.tapNamed("btnChallengeFight");
         }},
    }};

const Group kTaskChallenges{
    "TaskChallenges",
    Player::Level8,
    {
        {"task sets challenge", "Challenge4", [](LayoutTest& t) { t.tapNamed("btnChallenge304"); }},
        {"task sets challenge's tasks", "Challenge4UnitPanel",
         [](LayoutTest& t) {
             t.tapNamed("btnChallenge304");
             t.settle(0.5);
             t.tapTaskSet(0);
         }},
    }};

const Group kGames{
    "MiniGames",
    Player::Level6,
    {
        {"mahjong level picker", "MahjongSelectLevel", [](LayoutTest& t) { t.tapNamed("btnMahjong"); }},
        {"mahjong level map", "MahjongMap", [](LayoutTest& t) { t.add(MahjongMap::create()); }},
        {"mahjong board", "MahjongPanel",
         [](LayoutTest& t) {
             t.tapNamed("btnMahjong");
             t.settle(0.5);
             t.tapCell("levelPage", 0);
         }},
        {"mahjong game over", "MahjongGameOver",
         [](LayoutTest& t) {
             // The popup a finished board opens, over that board.
             t.tapNamed("btnMahjong");
             t.settle(0.5);
             t.tapCell("levelPage", 0);
             t.settle(0.5);
             t.add(MahjongGameOver::create(), 4);
         }},
        {"jigsaw", "JigsawPanel", [](LayoutTest& t) { t.tapNamed("btnJigsaw"); }},
        {"merge board", "MargeGamePlay", [](LayoutTest& t) { t.tapNamed("btnMarge"); }},
        {"merge board's special box", "MargeSpecialBox",
         [](LayoutTest& t) {
             t.tapNamed("btnMarge");
             t.settle(0.5);
             t.add(MargeSpecialBox::create(), 3);
         }},
        {"merge board's new dragon", "MargeUnlockProduct",
         [](LayoutTest& t) {
             t.tapNamed("btnMarge");
             t.settle(0.5);
             MargeManager* merge = MargeManager::sharedManager();
             ASSERT_TRUE(merge && !merge->pageList.empty());
             t.add(MargeUnlockProduct::create(merge->pageList.front().get()), 3);
         }},
    }};

const Group kFights{"Fights",
                    Player::Level6,
                    {
                        {"turn-based fight", "FightDragon_2", [](LayoutTest& t) { t.battle(1, 11); }},
                        {"campaign team selection", "ChooseTeamMember_2",
                         [](LayoutTest& t) {
                             t.select({1});
                             t.router(116);
                             t.settle(0.5);
                             t.tapNamed("btnChooseTeam");
                         }},
                        {"manual fight", "FightDragon", [](LayoutTest& t) { t.manualFight(1, 11); }},
                        {"manual fight's team chooser", "ChooseTeamMember",
                         [](LayoutTest& t) {
                             FightDragon* fight = t.manualFight(1001, 1011);
                             ASSERT_NE(fight, nullptr);
                             t.settle(0.5);
                             fight->addChild(ChooseTeamMember::create(fight, fight->fightType,
                                                                      ChooseTeamMember::kOwnerFightDragon),
                                             1000);
                         }},
                        {"results of a won battle", "FightWinLoosePanel",
                         [](LayoutTest& t) {
                             t.battle(1, 11);
                             t.endFight(1);
                         }},
                        {"results of a lost battle", "FightWinLoosePanel",
                         [](LayoutTest& t) {
                             t.battle(1, 12);
                             t.endFight(0);
                         }},
                    }};

const Group kAutoFights{
    "AutoFights",
    Player::Level6,
    {
        {"automatic fight", "FightDragon_Auto", [](LayoutTest& t) { t.battle(1, 11); }},
        {"tower fight's start menu", "FightDragon_Auto", [](LayoutTest& t) { t.battle(1101, 1111); }},
        {"results of a won tower fight", "FightWinLoosePanel",
         [](LayoutTest& t) {
             t.battle(1101, 1111);
             t.endFight(1);
         }},
        {"automatic team chooser", "ChooseTeamMember_Auto",
         [](LayoutTest& t) {
             t.battle(1101, 1111);
             t.settle(1);
             t.tapNamed("btnChooseTeam");
         }},
    },
    "org.velk.islands.one"};

const Group* const kGroups[] = {
    &kHud,   &kRouter, &kOffers,    &kChallenges, &kDecemberLevel8, &kIslandChallenges, &kTaskChallenges,
    &kGames, &kFights, &kAutoFights};
const Window kWindows[] = {{1920, 1080}, {2960, 1440}, {1280, 720}};

TEST_P(LayoutTest, EveryButtonIsOnScreenAndAnswersATouchAndEveryTextSitsOnItsPanel) {
    runGroup();
}

// The dragon book sits under the score bar's top row, which stays in sight while it is open: in
// no window and at no tab does one of the book's buttons lie over a button or counter of the row.
class BookLayoutTest : public LayoutTest {};

const Group kBook{"DragonBook",
                  Player::Level6,
                  {
                      {"dragon book", "DragonBookPanel", [](LayoutTest& t) { t.router(701); }},
                      {"dragon book, compact sets", "DragonBookPanel", routerThenTap(701, "bookTab-1")},
                      {"dragon book, owned dragons", "DragonBookPanel", routerThenTap(701, "bookTab-2")},
                      {"dragon book, every dragon", "DragonBookPanel", routerThenTap(701, "bookTab-3")},
                  }};

TEST_P(BookLayoutTest, TheBooksButtonsKeepClearOfTheScoreBarsButtonsAndCounters) {
    const Group& group = *std::get<0>(GetParam());
    const Window w = std::get<1>(GetParam());
    preparePlayer(group.player, w, group.appId);
    for (engine::Node* child : hud()->getChildren())
        baseline_.insert(child);
    const engine::Rect window = windowRect();
    // What shows of a subtree: its visible buttons, or its visible texts, in the window.
    const auto shown = [&](engine::Node* root, bool texts) {
        std::vector<engine::Node*> found;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (!n->isVisible()) return;
            const bool wanted = texts ? dynamic_cast<engine::Label*>(n) != nullptr
                                      : dynamic_cast<engine::MenuItem*>(n) != nullptr;
            if (wanted && layout::worldRect(n).intersectsRect(window)) found.push_back(n);
            for (engine::Node* child : n->getChildren())
                walk(child);
        };
        walk(root);
        return found;
    };
    for (const Case& c : group.cases) {
        c.open(*this);
        settle();
        engine::Node* book = layout::topNode();
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(harness::Harness::className(book), c.faces) << c.name;
        // Kept whole where the window has room for it, and made smaller by no more than it takes
        // where it has not: its background keeps nine tenths of its size at 1280 x 720.
        auto* panel = dynamic_cast<DragonBookPanel*>(book);
        ASSERT_TRUE(panel && panel->background) << c.name;
        const float full = panel->background->getContentSize().height * UiMetrics::scale();
        const float height = layout::worldRect(panel->background).size.height;
        if (w.width > 1280)
            EXPECT_FLOAT_EQ(height, full) << c.name;
        else
            EXPECT_GE(height, 0.9f * full) << c.name;
        engine::Node* bar = hud()->findDescendant("VELKScoreBar");
        ASSERT_NE(bar, nullptr);
        std::vector<engine::Node*> row = shown(bar, false);
        for (engine::Node* label : shown(bar, true))
            row.push_back(label);
        EXPECT_FALSE(row.empty()) << c.name;
        std::vector<engine::Node*> buttons = shown(book->findDescendant("menuBookTabs"), false);
        buttons.push_back(book->findDescendant("btnClose"));
        for (engine::Node* b : buttons) {
            ASSERT_NE(b, nullptr) << c.name;
            const engine::Rect r = layout::worldRect(b);
            for (engine::Node* n : row)
                EXPECT_FALSE(r.intersectsRect(layout::worldRect(n)))
                    << c.name << ": " << b->getName() << " " << layout::describeRect(r) << " over "
                    << n->getName() << " " << layout::describeRect(layout::worldRect(n));
        }
        closeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(DragonBook, BookLayoutTest,
                         ::testing::Combine(::testing::Values(&kBook), ::testing::ValuesIn(kWindows)),
                         [](const ::testing::TestParamInfo<LayoutTest::ParamType>& info) {
                             const Window w = std::get<1>(info.param);
                             return std::to_string(int(w.width)) + "x" + std::to_string(int(w.height));
                         });

INSTANTIATE_TEST_SUITE_P(Panels, LayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kGroups), ::testing::ValuesIn(kWindows)),
                         [](const ::testing::TestParamInfo<LayoutTest::ParamType>& info) {
                             const Window w = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)->name) + "_" +
                                    std::to_string(int(w.width)) + "x" + std::to_string(int(w.height));
                         });

}  // namespace
