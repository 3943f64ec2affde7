// A new player's island (two habitats, the first holding a Pebble Dragon of level 4, and a
// nursery of level 1), with the few steps the habitat and nursery stories share: rows written
// before a restart, presses on the object bar, and what left the game.
#pragma once

#include <string>

#include "battle/DBMyFighter.h"
#include "core/SpareTexts.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "habitats/ProductHabitat.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class HabitatStoryTest : public HudTest {
  protected:
    Habitat* habitat(size_t i) const { return dynamic_cast<Habitat*>(app()->habitatObjects.at(i)); }
    Nursery* nursery(size_t i = 0) const { return dynamic_cast<Nursery*>(app()->nurseryObjects.at(i)); }
    ProductHabitat* dragon(size_t i) const {
        return dynamic_cast<ProductHabitat*>(app()->dragonObjects.at(i));
    }

    // A row of my_product, written now; the island sees it at the next start.
    static int insertRow(int productId, int myLevel, const std::string& link, int64_t timeStamp) {
        auto row = DBMyProduct::create();
        setTextsToZero(*row);
        row->productid = productId;
        row->my_level = myLevel;
        row->my_product_id = link;
        row->time_stamp = timeStamp;
        row->insertIntoDatabase();
        return row->my_productid;
    }
    // A hatched dragon with its fighter row, living in a habitat.
    static int insertDragon(int productId, int level, int habitatKey, const std::string& name) {
        const int id = insertRow(productId, 4 * level, std::to_string(habitatKey), 0);
        auto fighter = DBMyFighter::create();
        setTextsToZero(*fighter);
        fighter->my_productid = id;
        fighter->productid = productId;
        fighter->fighter_name = name;
        fighter->fighter_level = level;
        fighter->ownership = 1;
        fighter->insertIntoDatabase();
        return id;
    }
    int nurseryKey(size_t i = 0) const { return app()->nurseryProducts.at(i)->my_productid; }
    int habitatKey(size_t i) const { return app()->habitatProducts.at(i)->my_productid; }
    void setNurseryLevel(int level) {
        DBMyProduct* row = app()->nurseryProducts.at(0).get();
        row->my_level = 4 * level;
        row->updateDatabase(row->my_productid);
    }
    // An egg of a dragon in a nursery slot, started `ago` seconds before now.
    int insertEgg(int productId, int slot, int64_t ago) const {
        return insertRow(productId, 0, std::to_string(nurseryKey()) + "," + std::to_string(slot),
                         GameApplication::getTime() - ago);
    }

    // The bar's buttons, in order, by name.
    static std::vector<std::string> barNames() {
        std::vector<std::string> names;
        if (VELKMenu* menu = VELKMenu::sharedManager())
            for (size_t i = 0; i < menu->buttonCount(); ++i)
                names.push_back(menu->buttonAtIndex(static_cast<int>(i))->getName());
        return names;
    }
    static engine::MenuItemSprite* barButton(const std::string& name) {
        if (VELKMenu* menu = VELKMenu::sharedManager())
            for (size_t i = 0; i < menu->buttonCount(); ++i)
                if (menu->buttonAtIndex(static_cast<int>(i))->getName() == name)
                    return menu->buttonAtIndex(static_cast<int>(i));
        return nullptr;
    }
    // The caption under a bar button ("lblText"), empty when it has none.
    static std::string caption(const std::string& name) {
        engine::MenuItemSprite* button = barButton(name);
        auto* label = button ? dynamic_cast<engine::Label*>(button->getChildByName("lblText")) : nullptr;
        return label ? label->getString() : "";
    }
    // Whether a label of the node or of its descendants shows the text.
    static bool holdsText(engine::Node* node, const std::string& text) {
        if (!node) return false;
        if (auto* label = dynamic_cast<engine::Label*>(node))
            if (label->getString() == text) return true;
        for (engine::Node* child : node->getChildren())
            if (holdsText(child, text)) return true;
        return false;
    }
    // A tap on a button of the object bar, past what a later start opened over the island (the
    // player closes that first).
    void pressBar(const std::string& name) {
        engine::MenuItemSprite* button = barButton(name);
        ASSERT_NE(button, nullptr) << name;
        closeStartUpPanels();
        tapOn(button);
    }
    static bool called(const std::string& a, const std::string& b = "") {
        for (const auto& c : java::Bridge::calls()) {
            const std::string text = c.toText();
            if (text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
        }
        return false;
    }
    AlertView* lastAlert() const {
        AlertView* found = nullptr;
        for (engine::Node* child : hud()->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child)) found = alert;
        return found;
    }
};
