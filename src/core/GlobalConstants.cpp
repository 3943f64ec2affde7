/*
 * Builds the game's shared strings once, before main runs: asset folder prefixes, keys for saved
 * values, and the SQL that creates tables and indexes. Longer folder paths are joined from shorter
 * ones at start-up, so a definition must stand below the one it reads. The two SQL lists depend on
 * each other in the same way: the tables have to exist before the indexes are created on them.
 * Initialisers of globals in other source files must not read these values, because C++ sets no
 * order between source files. After start-up everything here is constant and can be read from any
 * thread.
 */
#include "core/GlobalConstants.h"

namespace GlobalConstants {

// Folder strings are relative and end with a slash, so a caller appends a file name directly:
// FontsPath + "a.ttf" gives "fonts/a.ttf". A new entry needs the slash too, or folder and file
// name run together. Letter case counts where the file system is case-sensitive, as Android assets
// are, and this folder is lower case while its neighbours start with a capital.
const std::string FontsPath = "fonts/";
const std::string SoundPath = "Sound/";
const std::string PlistPath = "Plist/";
const std::string LocalizationPath = "Localization/";
// Root of every folder constant below it. Changing this one string moves the whole image tree, but
// it has to stay above its users: a definition placed before it would read a string not yet
// constructed, which is undefined behaviour that the compiler need not report.
const std::string ImagesPath = "Images/";
const std::string ActionPath = ImagesPath + "Action/";
const std::string ButtonPath = ImagesPath + "Button/";
const std::string ChallengePath = ImagesPath + "Challenge/";
const std::string DecorPath = ImagesPath + "Decor/";
// Icon folders belong to their category and there is no common one, so the same file name can
// exist under Decor, Farm, Animal and others. Choosing the wrong constant may therefore load a
// different picture instead of failing.
const std::string DecorIconPath = DecorPath + "Icon/";
const std::string FightPath = ImagesPath + "Fight/";
const std::string FightBattlePath = FightPath + "Battle/";
const std::string FightBattleAnimationPath = FightBattlePath + "Animation/";
const std::string FightBattlePowerPath = FightBattlePath + "Power/";
// The deepest chain, resolved step by step: "Images/" + "Fight/" + "Battle/" + "Power/" +
// "Animation/" gives "Images/Fight/Battle/Power/Animation/". It differs from
// FightBattleAnimationPath, which leaves the chain one level earlier and gives
// "Images/Fight/Battle/Animation/".
const std::string FightBattlePowerAnimationPath = FightBattlePowerPath + "Animation/";
const std::string FightBattlePowerIconPath = FightBattlePowerPath + "Icon/";
const std::string FightBattlePowerBackgroundPath = FightBattlePowerPath + "Background/";
const std::string FightBattlePowerBackgroundCirclePath = FightBattlePowerPath + "BackgroundCircle/";
const std::string FightBattleStageBackgroundPath = FightBattlePath + "StageBackground/";
const std::string FightChooseTeamMemberPath = FightPath + "ChooseTeamMember/";
const std::string FightChooseTeamMemberAutoPath = FightPath + "ChooseTeamMemberAuto/";
const std::string FightElementalFlagPath = FightPath + "ElementalFlag/";
const std::string FightElementTabPath = FightPath + "ElementTab/";
const std::string FightMapPath = FightPath + "Map/";
const std::string FightStarFlagPath = FightPath + "StarFlag/";
// Built from FightMapPath, not FightPath, so it gives "Images/Fight/Map/Background/". The
// backgrounds of battle powers and battle stages have their own folders under Battle.
const std::string FightMapBackgroundPath = FightMapPath + "Background/";
const std::string FightWinLoosePath = FightPath + "WinLoose/";
const std::string FightDailyFightPath = FightPath + "DailyFight/";
const std::string MiniGamePath = ImagesPath + "MiniGame/";
const std::string MiniGameSpinPath = MiniGamePath + "Spin/";
const std::string MiniGameLuckyGiftPath = MiniGamePath + "LuckyGift/";
const std::string MiniGameMahjongPath = MiniGamePath + "Mahjong/";
const std::string MiniGameMahjongCardsPath = MiniGameMahjongPath + "Cards/";
const std::string MiniGameMahjongMapPath = MiniGameMahjongPath + "Map/";
const std::string MiniGameMahjongGameOverPath = MiniGameMahjongPath + "GameOver/";
const std::string MiniGameMahjongSelectLevelPath = MiniGameMahjongPath + "SelectLevel/";
const std::string MiniGamePiggyBankPath = MiniGamePath + "PiggyBank/";
const std::string MiniGameFreeRewardsPath = MiniGamePath + "FreeRewards/";
const std::string MiniGameDailyTaskPath = MiniGamePath + "DailyTask/";
const std::string MiniGameDailyTaskIconPath = MiniGameDailyTaskPath + "Icon/";
const std::string MiniGameJigsawPath = MiniGamePath + "Jigsaw/";
const std::string MiniGameJigsawProductsPath = MiniGameJigsawPath + "Products/";
// The literal has to equal the folder name on disk letter for letter, whatever its spelling.
// Renaming the constant is harmless to the assets, but editing the text breaks every path derived
// from it unless the folder is renamed as well.
const std::string MiniGameMargePath = MiniGamePath + "Marge/";
const std::string MiniGameMargeUnlockProductPath = MiniGameMargePath + "UnlockProduct/";
const std::string MiniGameMargeSpecialBoxPath = MiniGameMargePath + "SpecialBox/";
const std::string MiniGameMargeProductListPath = MiniGameMargePath + "ProductList/";
const std::string MiniGameMargeBackgroundPath = MiniGameMargePath + "Background/";
const std::string MiniGameMargeOfflineEarningPath = MiniGameMargePath + "OfflineEarning/";
const std::string ResourcesPath = ImagesPath + "Resources/";
const std::string StorePath = ImagesPath + "Store/";
const std::string StoreDailyBonusPanelPath = StorePath + "DailyBonusPanel/";
const std::string StoreDragonBookPath = StorePath + "DragonBook/";
const std::string StoreFarmPanelPath = StorePath + "FarmPanel/";
const std::string StoreInfoPanelPath = StorePath + "InfoPanel/";
const std::string StoreInstantPanelPath = StorePath + "InstantPanel/";
const std::string StoreInventoryPanelPath = StorePath + "InventoryPanel/";
const std::string StoreLevelUpPanelPath = StorePath + "LevelUpPanel/";
const std::string StoreMainStorePath = StorePath + "MainStore/";
const std::string StoreOfferPath = StorePath + "Offer/";
const std::string StoreSettingsPath = StorePath + "Settings/";
const std::string StoreRateUsPanelPath = StorePath + "RateUsPanel/";
const std::string StoreBreedLabPanelPath = StorePath + "BreedLabPanel/";
const std::string StoreFeedPanelPath = StorePath + "FeedPanel/";
// Hangs below StoreFeedPanelPath and gives "Images/Store/FeedPanel/Background/", the one store
// folder here with a second level under its panel.
const std::string StoreFeedPanelBackgroundPath = StoreFeedPanelPath + "Background/";
const std::string StoreGoalListPath = StorePath + "GoalList/";
const std::string StoreGoalNotificationPath = StorePath + "GoalNotification/";
const std::string StoreProductListPath = StorePath + "ProductList/";
const std::string StoreEggHatchPanelPath = StorePath + "EggHatchPanel/";
const std::string StorePlayerProfilePath = StorePath + "PlayerProfile/";
const std::string StoreSelectAvatarPath = StorePath + "SelectAvatar/";
const std::string MoreAppsPath = ImagesPath + "MoreApps/";
const std::string MoreAppsIconPath = MoreAppsPath + "Icon/";
const std::string TiledMapPath = ImagesPath + "TiledMap/";
const std::string AnimalPath = ImagesPath + "Animal/";
const std::string AnimalAnimationPath = AnimalPath + "Animation/";
const std::string AnimalEggPath = AnimalPath + "Egg/";
const std::string AnimalIconPath = AnimalPath + "Icon/";
const std::string BreedLabPath = ImagesPath + "BreedLab/";
const std::string FarmPath = ImagesPath + "Farm/";
const std::string FarmIconPath = FarmPath + "Icon/";
const std::string HabitatPath = ImagesPath + "Habitat/";
const std::string HabitatIconPath = HabitatPath + "Icon/";
const std::string HousePath = ImagesPath + "House/";
const std::string HouseBuilderPath = HousePath + "Builder/";
const std::string InAppPurchasePath = ImagesPath + "InAppPurchase/";
const std::string InAppPurchaseCollectionPath = InAppPurchasePath + "Collection/";
const std::string InAppPurchaseSmallPanelPath = InAppPurchasePath + "SmallPanel/";
const std::string InAppPurchaseInAppPack2Path = InAppPurchasePath + "InAppPack2/";
const std::string NurseryPath = ImagesPath + "Nursery/";
// A sibling of the category folders, directly under Images, unlike AnimalAnimationPath and the
// Fight animation folders, which sit inside their own category.
const std::string OtherAnimationPath = ImagesPath + "OtherAnimation/";
const std::string OuterDecorPath = ImagesPath + "OuterDecor/";
const std::string OuterDecorIconPath = OuterDecorPath + "Icon/";
const std::string SpecialObjectsPath = ImagesPath + "SpecialObjects/";
const std::string SpecialObjectsMovieTheaterPath = SpecialObjectsPath + "MovieTheater/";
const std::string SpecialObjectsOrbsPath = SpecialObjectsPath + "Orbs/";
const std::string SpecialObjectsOrbsIconPath = SpecialObjectsOrbsPath + "Icon/";
const std::string SpecialObjectsPortalPath = SpecialObjectsPath + "Portal/";
const std::string SpecialObjectsShipPath = SpecialObjectsPath + "Ship/";
const std::string SpecialObjectsTowerOblivionPath = SpecialObjectsPath + "TowerOblivion/";
const std::string StagePath = ImagesPath + "Stage/";
const std::string StageIntroScenePath = StagePath + "IntroScene/";
const std::string StageSnowPath = StagePath + "Snow/";
const std::string ParticlesPath = ImagesPath + "Particles/";
const std::string AdsPath = ImagesPath + "Ads/";
const std::string AdsPackChestPath = AdsPath + "PackChest/";
const std::string LocalNotificationPath = ImagesPath + "LocalNotification/";

const std::string LastTimePlayKey = "LastTimePlay";
// A saved value is found by the text of its key, not by the constant's name, and the two are
// spelled differently here. Changing the text would leave values saved under the old key unread on
// existing installations.
const std::string SoundValueKey = "SoundVaule";

// These keys have no common prefix, so a new key stored beside them needs a text that none of them
// uses, or two features would overwrite each other's value.
const std::string CoinsDoubleFor5MinKey = "CoinsDoubleFor5Min";
const std::string CoinsRewardTimeKey = "CoinsRewardTime";
const std::string SpinValueKey = "SpinValue";
const std::string PiggyBankGemsKey = "PiggyBankGems";
const std::string PiggyBankStartTimeKey = "PiggyBankStartTime";
const std::string PiggyBankIsClaimKey = "PiggyBankIsClaim";

// Adjacent literals join into one statement and only the comma after the closing parenthesis ends
// an entry, so a lost comma merges two statements and a lost space at a break can fuse two words.
// IF NOT EXISTS makes repeated runs harmless, but also means a column added here never reaches a
// database that already has the table; that needs ALTER TABLE. Each INTEGER primary key is
// SQLite's row id and is assigned when an insert omits it. No UNIQUE or REFERENCES clause exists,
// so duplicates and orphaned rows are accepted. Numbers in TEXT columns sort as text: "10" before
// "9".
const std::vector<std::string> TableDefinitions = {
    "CREATE TABLE IF NOT EXISTS my_orb (my_orbid INTEGER PRIMARY KEY, orbid INTEGER, orb_number INTEGER, "
    "collcet_time_stamp INTEGER, collcet_orb_number INTEGER, my_productid INTEGER, ext1 TEXT, ext2 TEXT, "
    "ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS orders (orderid INTEGER PRIMARY KEY, order_name TEXT, order_description "
    "TEXT, order_type INTEGER, order_start_time INTEGER, order_fill_time TEXT, order_rewards TEXT, "
    "order_experience TEXT, order_complete_reward TEXT, order_values TEXT, my_order_values TEXT, "
    "order_status INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 "
    "TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS challenge (challengeid INTEGER PRIMARY KEY, challenge_name TEXT, "
    "challenge_type INTEGER, tilex INTEGER, tiley INTEGER, level TEXT, time_start TEXT, time_end TEXT, "
    "buy_price TEXT, reward_value TEXT, challenge_decription TEXT, challenge_help TEXT, challenge_status "
    "INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 "
    "TEXT)",
    "CREATE TABLE IF NOT EXISTS challenge_component (challenge_component_id INTEGER PRIMARY KEY, challengeid "
    "INTEGER, component_name TEXT, resource_id TEXT, resource_type INTEGER, timestamp INTEGER, buy_price "
    "TEXT, component_order INTEGER, component_description TEXT, is_active INTEGER, component_status INTEGER, "
    "ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS challenge_resources (challenge_resources_id INTEGER PRIMARY KEY, challengeid "
    "INTEGER, resource_name TEXT, amount INTEGER, capacity INTEGER, bucks_value INTEGER, time_info TEXT, "
    "time_stamp TEXT, elementid INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, "
    "ext7 TEXT, ext8 TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS challenge_unit (unit_id INTEGER PRIMARY KEY, challenge_component_id INTEGER, "
    "unit_resource INTEGER, unit_value INTEGER, unit_order INTEGER, buy_price TEXT, unit_status INTEGER, "
    "ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS my_collection (my_collectionid INTEGER PRIMARY KEY, collectionid INTEGER, "
    "is_claim INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 "
    "TEXT, ext9 TEXT)",
    "CREATE TABLE IF NOT EXISTS my_mahjong (my_mahjong_id INTEGER NOT NULL,levelid INTEGER,star INTEGER,"
    "score INTEGER,best_time INTEGER,count_try INTEGER,count_completed INTEGER,ext1 TEXT,ext2 TEXT,ext3 "
    "TEXT,ext4 TEXT,ext5 TEXT,ext6 TEXT,ext7 TEXT,ext8 TEXT,ext9 TEXT,PRIMARY KEY(my_mahjong_id))",
    "CREATE TABLE IF NOT EXISTS my_daily_task (my_daily_task_id INTEGER NOT NULL, daily_task_id INTEGER, "
    "time_stamp INTEGER, status INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 "
    "TEXT, c9 TEXT, PRIMARY KEY(my_daily_task_id))",
    "CREATE TABLE IF NOT EXISTS my_daily_single_task (my_daily_single_task_id INTEGER NOT NULL, "
    "daily_single_task_id INTEGER, task_complete_count INTEGER, status INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, "
    "c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT, PRIMARY KEY(my_daily_single_task_id))",
    "CREATE TABLE IF NOT EXISTS my_marge_products (my_marge_products_id INTEGER NOT NULL, product_index "
    "INTEGER, is_box INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, "
    "ext8 TEXT, ext9 TEXT, PRIMARY KEY(my_marge_products_id))",
    "CREATE TABLE IF NOT EXISTS my_marge_product_list (my_marge_productid INTEGER NOT NULL, product_index "
    "INTEGER, product_count INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 "
    "TEXT, ext8 TEXT, ext9 TEXT, PRIMARY KEY(my_marge_productid))",
};

// Run these after the tables exist: SQLite reports an error for an index on a missing table, and
// only my_collection is created by the list above. The indexes are partial, so rows with a NULL
// key are left out; a lookup such as goalid = 5 can use its index, a search for goalid IS NULL
// cannot. They are not unique, so several rows may share a key. IF NOT EXISTS compares the index
// name only: a changed definition needs a new name or a DROP INDEX to take effect in existing
// databases.
const std::vector<std::string> IndexDefinitions = {
    "CREATE INDEX IF NOT EXISTS my_goals_goalid ON my_goals (goalid) WHERE goalid IS NOT NULL",
    "CREATE INDEX IF NOT EXISTS my_product_productid ON my_product (productid) WHERE productid IS NOT NULL",
    "CREATE INDEX IF NOT EXISTS my_fighter_my_productid ON my_fighter (my_productid) WHERE my_productid IS "
    "NOT NULL",
    "CREATE INDEX IF NOT EXISTS my_collection_collectionid ON my_collection (collectionid) WHERE "
    "collectionid "
    "IS NOT NULL",
};

}  // namespace GlobalConstants
