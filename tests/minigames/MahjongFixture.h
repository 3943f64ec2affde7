// The toolkit's window with a player's database (the game's own tables, a player row and the
// resources), a settings store of its own, and a level file the test may replace. Helpers open a
// level's board and play it by taps.
#pragma once

#include <sqlite3.h>

#include <string>

#include "ui/UiFixture.h"

class MahjongManager;
class MahjongPanel;
class MahjongTile;

class MahjongTest : public UiTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the level file of the package this text (read at the manager's next load).
    void useLevelFile(const std::string& text);
    void setPlayerLevel(int level);
    void exec(const std::string& sql);
    int number(const std::string& sql);
    std::string text(const std::string& sql);

    MahjongManager* manager();
    // Opens the board of a level as the picker does and lays it out.
    MahjongPanel* openLevel(int level);
    MahjongTile* tile(int layer, int row, int column);
    // Taps a tile's face as a player does.
    void tapTile(int layer, int row, int column);
    void tapName(const std::string& name);
    // Runs frames of 1/60 s.
    void advance(double seconds);
    static bool logHas(const std::string& fragment);
    // The Java side has a rewarded video loaded, or none.
    static void setVideoLoaded(bool loaded);
    // The Java side reports the video played to its end, then closed.
    static void watchVideo();

    std::string folder;
    sqlite3* db = nullptr;
};
