// The level picker: the levels four to a page, one page at a time, opened on the page of the
// unlocked level. An unlocked level shows its number, best stars and best time and starts the
// board when tapped; a locked one shows a lock and ignores taps. Levels after the last full page
// of four get no cell. The picker is built anew each time it opens.
#pragma once

#include <string>

#include "ui/StorePanel.h"

namespace engine {
class MenuItemSprite;
class ScrollView;
}  // namespace engine

class MahjongSelectLevel : public StorePanel {
  public:
    static MahjongSelectLevel* create();
    ~MahjongSelectLevel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadAllLevel();
    engine::Node* getNodeBtnCell(int index);
    void loadNextPriviosButton();
    void playCallBack(engine::Ref* sender);
    void priviousCallBack(engine::Ref* sender);
    void nextCallBack(engine::Ref* sender);
    void setNextPriviosButton();

    std::string getTypeName() const override { return "MahjongSelectLevel"; }

    engine::ScrollView* scrollView = nullptr;
    int currentPage = 0;
    int pageCount = 0;
    engine::MenuItemSprite* previousButton = nullptr;
    engine::MenuItemSprite* nextButton = nullptr;

  private:
    void scrollToPage();
};
