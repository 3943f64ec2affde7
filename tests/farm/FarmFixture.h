// A player's island with farm objects and labs of the test's choosing: rows are written into the
// player's database and the game started again, so the island makes them as at any start.
#pragma once

#include <string>

#include "core/db/DBMyBreed.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "farm/BreedLab.h"
#include "farm/Farm.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class FarmTest : public HudTest {
  protected:
    // A new owned row; the island shows it after the next restart().
    static int addRow(int productId, int x, int y, int level, const std::string& link = "0",
                      int64_t stamp = 0) {
        DBMyProduct row;
        row.productid = productId;
        row.my_level = 4 * level;
        row.tileposx = x;
        row.tileposy = y;
        row.my_product_id = link;
        row.time_stamp = stamp;
        for (std::string* text : {&row.ext1, &row.ext2, &row.ext3, &row.ext4, &row.ext5, &row.ext6, &row.ext7,
                                  &row.ext8, &row.ext9})
            *text = "0";
        row.insertIntoDatabase();
        return row.my_productid;
    }
    Farm* farm(size_t i) const { return dynamic_cast<Farm*>(app()->farmObjects.at(i)); }
    // The new player's plot, the first farm object.
    Farm* plot() const { return farm(0); }
    BreedLab* lab() const { return dynamic_cast<BreedLab*>(app()->breedLabObjects.at(0)); }
    static engine::Node* menuButton(const std::string& name) {
        VELKMenu* menu = VELKMenu::sharedManager();
        return menu ? menu->findDescendant(name) : nullptr;
    }
    static std::string buttonName(size_t index) {
        VELKMenu* menu = VELKMenu::sharedManager();
        engine::Node* button = menu ? menu->buttonAtIndex(static_cast<int>(index)) : nullptr;
        return button ? button->getName() : "";
    }
    static bool alertSays(AlertView* alert, const std::string& text) {
        if (!alert) return false;
        for (engine::Node* child : alert->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == text)
                return true;
        return false;
    }
};
