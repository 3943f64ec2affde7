// The dragon jigsaws: five puzzles played in order, the keys that reveal their pieces, and the
// HUD button that opens the jigsaw panel.
//
// Rules it keeps:
// - The puzzles are read from the settings store once, when the manager is made, and written
//   through on every change.
// - The current puzzle is the lowest-numbered running one, -1 when none runs. A puzzle whose
//   pieces are all revealed waits for its dragon to be placed; when the fifth is placed while the
//   others are completed, all five start over.
// - "JigsawKey" holds the keys (3 for a new player). When the last key is spent,
//   "TagJigsawKeysTime" takes the time; at the next start, with no key and more than an hour
//   gone since then, one key comes back.
// - The button shows from player level 6 on, or once "isShowJigsawButton" is set; a tap does
//   nothing while a tutorial goal is pending.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "minigames/JigsawData.h"
#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class JigsawManager : public HudFeatureNode {
  public:
    ~JigsawManager() override;
    static JigsawManager* create();
    static JigsawManager* sharedManager();
    bool init() override;

    void loadData();
    void loadHudButton();
    void showButton();
    void hideButton();
    void jigsawCallBack(engine::Ref* sender);
    bool isStartUpEnable() const { return buttonEnabled; }
    void loadStartUpPanel();
    void loadJigsawPanel();
    void setCurrentIndex();
    // The keys and "TagJigsawKeysTime": inside a step they are kept with it (see
    // core/db/StepSettings.h), outside one written at once; reads see the open step's own writes.
    static int getNumberOfJigsawKey();
    static void setNumberOfJigsawKey(int keys);
    static int64_t getKeysTime();
    static void setKeysTime(int64_t when);
    void completeSingleJigsaw(int index);
    // After a step that was not stored: every puzzle read back from the settings store.
    void reloadPuzzles();
    bool isAllCompleted() const;
    void loadKeyData();

    // The puzzle at an index, null outside 0 to 4.
    JigsawData* puzzle(int index) const;
    JigsawData* currentPuzzle() const { return puzzle(currentIndex); }

    std::string getTypeName() const override { return "JigsawManager"; }

    static constexpr int kPuzzleCount = 5;
    static constexpr int kDefaultKeys = 3;
    // A free key every hour.
    static constexpr int kKeySeconds = 3600;

    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    bool buttonEnabled = false;
    bool startUp = false;
    std::vector<std::unique_ptr<JigsawData>> puzzles;
    int currentIndex = -1;

  private:
    void openPanel();
};
