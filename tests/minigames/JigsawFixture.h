// A level-6 player on the island (HUD fixture) with the jigsaw at hand: its manager, the panel
// the HUD button or the start-up queue opens, and the settings it keeps.
#pragma once

#include <string>

#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/menu.h"
#include "island/HudFixture.h"
#include "minigames/JigsawData.h"
#include "minigames/JigsawManager.h"
#include "minigames/JigsawPanel.h"

class JigsawTest : public HudTest {
  protected:
    void launchAtLevelSix() {
        launch();
        setLevel(6);
    }

    static JigsawManager* manager() { return JigsawManager::sharedManager(); }
    static std::string state(int puzzle) {
        return engine::UserDefault::getInstance()->getStringForKey("Jigsaw_Key_" + std::to_string(puzzle),
                                                                   "");
    }
    static void setState(int puzzle, const std::string& text) {
        engine::UserDefault::getInstance()->setStringForKey("Jigsaw_Key_" + std::to_string(puzzle), text);
    }
    static int keys() { return JigsawManager::getNumberOfJigsawKey(); }
    static void setKeys(int n, int64_t keysTime) {
        auto* settings = engine::UserDefault::getInstance();
        settings->setIntegerForKey("JigsawKey", n);
        settings->setIntegerForKey("TagJigsawKeysTime", static_cast<int>(keysTime));
    }
    // A change of the puzzles made as the game's own steps make it.
    template <class Change>
    static void inStep(Change change) {
        db::Transaction step(db::userDatabase());
        change();
    }
    // Puzzles as stored texts, read again as at a new start.
    static void reloadPuzzles() { manager()->loadData(); }

    // The panel on the HUD, null when none is open.
    JigsawPanel* panel() const { return dynamic_cast<JigsawPanel*>(hud()->getChildByName("JigsawPanel")); }
    JigsawPanel* openFromHud() {
        press("btnJigsaw");
        return panel();
    }
    // A player's tap on a piece of the open panel, at its place on the screen.
    void tapPiece(int piece) const {
        JigsawPanel* open = panel();
        ASSERT_NE(open, nullptr);
        ASSERT_LT(static_cast<size_t>(piece), open->pieceButtons.size());
        tapOn(open->pieceButtons[static_cast<size_t>(piece)]);
    }
    // Taps a piece and lets its key fly and the piece open.
    void reveal(int piece) {
        tapPiece(piece);
        run->advance(1.0);
    }
};
