// The mahjong game's process-wide node on the score bar: the level records of the level file, the
// highest level the player may play ("KeyMahjongLevel", 1 for a new player), the level the picker
// started, and the HUD button that opens the level picker.
//
// The button's menu stays at the node's origin until showButton or hideButton places it; it is
// shown from player level 6 on, and once shown ("isShowMahjongButton") at any level. A tap does
// nothing while the tutorial has a goal pending.
#pragma once

#include <string>

#include "minigames/MahjongData.h"
#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class MahjongManager : public HudFeatureNode {
  public:
    // What opened the picker last; nothing reads it.
    enum CallFrom { CallFromHud = 0, CallFromMap = 1, CallFromBoard = 3 };

    // Null when init fails.
    static MahjongManager* sharedManager();
    // The singleton when it exists, without making it.
    static MahjongManager* peekManager();
    static MahjongManager* create();
    ~MahjongManager() override;
    bool init() override;

    // Replaces the level records by the level file's; every new results row of one load is
    // inserted in one transaction.
    void loadAllLevelInfo();
    void loadMahjongData();
    // The first level of that id, else one of the list at random, else an empty level.
    MahjongData* getLevelMahjongData(int level);
    MahjongData* getCurrentLevelData();
    SingleTileData* getSingleTileData(int column, int row, int layer);

    int getMahjongLevel() const { return mahjongLevel; }
    // Stored value + 1, stored.
    void updateMahjongLevel();
    void setMahjongLevel();

    // m:ss with two digits each and no hour field: 6000 s reads 100:00.
    static std::string getClockTimeString(int seconds);

    void loadHudButton();
    void showButton();
    void hideButton();
    void mahjongCallBack(engine::Ref* sender);
    // Records the code and opens the picker on the HUD.
    static void loadMahjongManager(CallFrom from);
    void loadMahjongMap();
    // A tap on a level of the picker or the map, the level's position in the list being the
    // button's tag: nothing for a locked level; otherwise `screen` closes and the level's board
    // opens on the HUD.
    void playLevelAt(engine::Ref* button, engine::Node* screen);

    // The floating "Video is not available right now." over a screen.
    static void showVideoNotAvailable(engine::Node* screen);

    std::string getTypeName() const override { return "MahjongManager"; }

    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    int mahjongLevel = 1;
    int selectedLevel = 0;
    int lastPlayedLevel = -1;
    CallFrom callFrom = CallFromHud;
    MahjongLevels levels;

  private:
    void openPicker();

    static CallFrom classCallFrom;
    // What getLevelMahjongData answers for an empty list.
    MahjongData emptyLevel;
};
