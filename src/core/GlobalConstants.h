// The constants every part of the game shares: the asset folders, a few settings keys and the
// definitions of the twelve tables the game creates in the player's database itself.
//
// They are built when the library is loaded, parents before their children, and never change.
// Read them from running code, not from the initialiser of another static object.
#pragma once

#include <string>
#include <vector>

namespace GlobalConstants {

// Asset folders: each ends in "/" and is followed directly by a file name.
extern const std::string FontsPath;                       // "fonts/"
extern const std::string SoundPath;                       // "Sound/"
extern const std::string PlistPath;                       // "Plist/"
extern const std::string LocalizationPath;                // "Localization/"
extern const std::string ImagesPath;                      // "Images/"
extern const std::string ActionPath;                      // "Images/Action/"
extern const std::string ButtonPath;                      // "Images/Button/"
extern const std::string ChallengePath;                   // "Images/Challenge/"
extern const std::string DecorPath;                       // "Images/Decor/"
extern const std::string DecorIconPath;                   // "Images/Decor/Icon/"
extern const std::string FightPath;                       // "Images/Fight/"
extern const std::string FightBattlePath;                 // "Images/Fight/Battle/"
extern const std::string FightBattleAnimationPath;        // "Images/Fight/Battle/Animation/"
extern const std::string FightBattlePowerPath;            // "Images/Fight/Battle/Power/"
extern const std::string FightBattlePowerAnimationPath;   // "Images/Fight/Battle/Power/Animation/"
extern const std::string FightBattlePowerIconPath;        // "Images/Fight/Battle/Power/Icon/"
extern const std::string FightBattlePowerBackgroundPath;  // "Images/Fight/Battle/Power/Background/"
extern const std::string
    FightBattlePowerBackgroundCirclePath;                  // "Images/Fight/Battle/Power/BackgroundCircle/"
extern const std::string FightBattleStageBackgroundPath;   // "Images/Fight/Battle/StageBackground/"
extern const std::string FightChooseTeamMemberPath;        // "Images/Fight/ChooseTeamMember/"
extern const std::string FightChooseTeamMemberAutoPath;    // "Images/Fight/ChooseTeamMemberAuto/"
extern const std::string FightElementalFlagPath;           // "Images/Fight/ElementalFlag/"
extern const std::string FightElementTabPath;              // "Images/Fight/ElementTab/"
extern const std::string FightMapPath;                     // "Images/Fight/Map/"
extern const std::string FightStarFlagPath;                // "Images/Fight/StarFlag/"
extern const std::string FightMapBackgroundPath;           // "Images/Fight/Map/Background/"
extern const std::string FightWinLoosePath;                // "Images/Fight/WinLoose/"
extern const std::string FightDailyFightPath;              // "Images/Fight/DailyFight/"
extern const std::string MiniGamePath;                     // "Images/MiniGame/"
extern const std::string MiniGameSpinPath;                 // "Images/MiniGame/Spin/"
extern const std::string MiniGameLuckyGiftPath;            // "Images/MiniGame/LuckyGift/"
extern const std::string MiniGameMahjongPath;              // "Images/MiniGame/Mahjong/"
extern const std::string MiniGameMahjongCardsPath;         // "Images/MiniGame/Mahjong/Cards/"
extern const std::string MiniGameMahjongMapPath;           // "Images/MiniGame/Mahjong/Map/"
extern const std::string MiniGameMahjongGameOverPath;      // "Images/MiniGame/Mahjong/GameOver/"
extern const std::string MiniGameMahjongSelectLevelPath;   // "Images/MiniGame/Mahjong/SelectLevel/"
extern const std::string MiniGamePiggyBankPath;            // "Images/MiniGame/PiggyBank/"
extern const std::string MiniGameFreeRewardsPath;          // "Images/MiniGame/FreeRewards/"
extern const std::string MiniGameDailyTaskPath;            // "Images/MiniGame/DailyTask/"
extern const std::string MiniGameDailyTaskIconPath;        // "Images/MiniGame/DailyTask/Icon/"
extern const std::string MiniGameJigsawPath;               // "Images/MiniGame/Jigsaw/"
extern const std::string MiniGameJigsawProductsPath;       // "Images/MiniGame/Jigsaw/Products/"
extern const std::string MiniGameMargePath;                // "Images/MiniGame/Marge/"
extern const std::string MiniGameMargeUnlockProductPath;   // "Images/MiniGame/Marge/UnlockProduct/"
extern const std::string MiniGameMargeSpecialBoxPath;      // "Images/MiniGame/Marge/SpecialBox/"
extern const std::string MiniGameMargeProductListPath;     // "Images/MiniGame/Marge/ProductList/"
extern const std::string MiniGameMargeBackgroundPath;      // "Images/MiniGame/Marge/Background/"
extern const std::string MiniGameMargeOfflineEarningPath;  // "Images/MiniGame/Marge/OfflineEarning/"
extern const std::string ResourcesPath;                    // "Images/Resources/"
extern const std::string StorePath;                        // "Images/Store/"
extern const std::string StoreDailyBonusPanelPath;         // "Images/Store/DailyBonusPanel/"
extern const std::string StoreDragonBookPath;              // "Images/Store/DragonBook/"
extern const std::string StoreFarmPanelPath;               // "Images/Store/FarmPanel/"
extern const std::string StoreInfoPanelPath;               // "Images/Store/InfoPanel/"
extern const std::string StoreInstantPanelPath;            // "Images/Store/InstantPanel/"
extern const std::string StoreInventoryPanelPath;          // "Images/Store/InventoryPanel/"
extern const std::string StoreLevelUpPanelPath;            // "Images/Store/LevelUpPanel/"
extern const std::string StoreMainStorePath;               // "Images/Store/MainStore/"
extern const std::string StoreOfferPath;                   // "Images/Store/Offer/"
extern const std::string StoreSettingsPath;                // "Images/Store/Settings/"
extern const std::string StoreRateUsPanelPath;             // "Images/Store/RateUsPanel/"
extern const std::string StoreBreedLabPanelPath;           // "Images/Store/BreedLabPanel/"
extern const std::string StoreFeedPanelPath;               // "Images/Store/FeedPanel/"
extern const std::string StoreFeedPanelBackgroundPath;     // "Images/Store/FeedPanel/Background/"
extern const std::string StoreGoalListPath;                // "Images/Store/GoalList/"
extern const std::string StoreGoalNotificationPath;        // "Images/Store/GoalNotification/"
extern const std::string StoreProductListPath;             // "Images/Store/ProductList/"
extern const std::string StoreEggHatchPanelPath;           // "Images/Store/EggHatchPanel/"
extern const std::string StorePlayerProfilePath;           // "Images/Store/PlayerProfile/"
extern const std::string StoreSelectAvatarPath;            // "Images/Store/SelectAvatar/"
extern const std::string MoreAppsPath;                     // "Images/MoreApps/"
extern const std::string MoreAppsIconPath;                 // "Images/MoreApps/Icon/"
extern const std::string TiledMapPath;                     // "Images/TiledMap/"
extern const std::string AnimalPath;                       // "Images/Animal/"
extern const std::string AnimalAnimationPath;              // "Images/Animal/Animation/"
extern const std::string AnimalEggPath;                    // "Images/Animal/Egg/"
extern const std::string AnimalIconPath;                   // "Images/Animal/Icon/"
extern const std::string BreedLabPath;                     // "Images/BreedLab/"
extern const std::string FarmPath;                         // "Images/Farm/"
extern const std::string FarmIconPath;                     // "Images/Farm/Icon/"
extern const std::string HabitatPath;                      // "Images/Habitat/"
extern const std::string HabitatIconPath;                  // "Images/Habitat/Icon/"
extern const std::string HousePath;                        // "Images/House/"
extern const std::string HouseBuilderPath;                 // "Images/House/Builder/"
extern const std::string InAppPurchasePath;                // "Images/InAppPurchase/"
extern const std::string InAppPurchaseCollectionPath;      // "Images/InAppPurchase/Collection/"
extern const std::string InAppPurchaseSmallPanelPath;      // "Images/InAppPurchase/SmallPanel/"
extern const std::string InAppPurchaseInAppPack2Path;      // "Images/InAppPurchase/InAppPack2/"
extern const std::string NurseryPath;                      // "Images/Nursery/"
extern const std::string OtherAnimationPath;               // "Images/OtherAnimation/"
extern const std::string OuterDecorPath;                   // "Images/OuterDecor/"
extern const std::string OuterDecorIconPath;               // "Images/OuterDecor/Icon/"
extern const std::string SpecialObjectsPath;               // "Images/SpecialObjects/"
extern const std::string SpecialObjectsMovieTheaterPath;   // "Images/SpecialObjects/MovieTheater/"
extern const std::string SpecialObjectsOrbsPath;           // "Images/SpecialObjects/Orbs/"
extern const std::string SpecialObjectsOrbsIconPath;       // "Images/SpecialObjects/Orbs/Icon/"
extern const std::string SpecialObjectsPortalPath;         // "Images/SpecialObjects/Portal/"
extern const std::string SpecialObjectsShipPath;           // "Images/SpecialObjects/Ship/"
extern const std::string SpecialObjectsTowerOblivionPath;  // "Images/SpecialObjects/TowerOblivion/"
extern const std::string StagePath;                        // "Images/Stage/"
extern const std::string StageIntroScenePath;              // "Images/Stage/IntroScene/"
extern const std::string StageSnowPath;                    // "Images/Stage/Snow/"
extern const std::string ParticlesPath;                    // "Images/Particles/"
extern const std::string AdsPath;                          // "Images/Ads/"
extern const std::string AdsPackChestPath;                 // "Images/Ads/PackChest/"
extern const std::string LocalNotificationPath;            // "Images/LocalNotification/"

// Settings keys.
extern const std::string LastTimePlayKey;  // the island's last play time, whole device-clock seconds
extern const std::string SoundValueKey;    // music and effects on; true when absent

// Settings keys of single features.
extern const std::string CoinsDoubleFor5MinKey;  // when the ads animation last doubled coins
extern const std::string CoinsRewardTimeKey;     // when the ads animation last gave coins
extern const std::string SpinValueKey;           // spins of the spin wheel the player holds
extern const std::string PiggyBankGemsKey;
extern const std::string PiggyBankStartTimeKey;
extern const std::string PiggyBankIsClaimKey;

// The CREATE TABLE IF NOT EXISTS statements of the game's own player tables, in the order the
// schema update runs them: my_orb, orders, challenge, challenge_component, challenge_resources,
// challenge_unit, my_collection, my_mahjong, my_daily_task, my_daily_single_task,
// my_marge_products, my_marge_product_list. Rows are read by column position, so the column order
// is part of the file format.
extern const std::vector<std::string> TableDefinitions;

// The CREATE INDEX IF NOT EXISTS statements the schema update runs after the tables: the player's
// rows that the game looks up by another column than their key (a goal's row by its goal, the
// copies of a product, a dragon's fighter, a set's row). Only the player's database gets them;
// the shipped one stays as it is shipped. Each is partial (its column not null) so that only a
// look-up by that column uses it: a read of a whole table keeps the order of its keys.
extern const std::vector<std::string> IndexDefinitions;

}  // namespace GlobalConstants
