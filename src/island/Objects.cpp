#include "island/Objects.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "ui/SettingsPanel.h"

int Objects::getLevelFactor(int level) {
    return level * 4;
}

int Objects::getProductLevel(const DBMyProduct* row) {
    return row ? row->my_level / 4 : 0;
}

int Objects::getAgeValue(int level) {
    if (level >= 1 && level <= 3) return 0;
    if (level >= 4 && level <= 6) return 1;
    return 2;
}

int Objects::getAgeValue(const DBMyProduct* owned) {
    return getAgeValue(getProductLevel(owned));
}

std::string Objects::getAgeSuffix(int age) {
    switch (age) {
        case 0:
            return "a";
        case 2:
            return "c";
        default:
            return "b";
    }
}

std::string Objects::getIconName(const DBProduct* product) {
    return getIconName(product, 1);
}

std::string Objects::getIconName(const DBProduct* product, int stage) {
    if (!product) return "";
    const std::string icon = "i" + std::to_string(product->productid);
    switch (product->categoryid) {
        case 1:
        case 101:
            return GlobalConstants::FarmIconPath + icon + ".png";
        case 3:
            return GlobalConstants::AnimalIconPath + icon + getAgeSuffix(stage) + ".png";
        case 5:
            return GlobalConstants::HabitatIconPath + icon + ".png";
        case 8:
            return GlobalConstants::DecorIconPath + icon + ".png";
        case 9:
            return GlobalConstants::OuterDecorIconPath + icon + ".png";
        case 11:
            return GlobalConstants::NurseryPath + icon + ".png";
        case 12:
            return GlobalConstants::BreedLabPath + icon + ".png";
        case 13:
            // The special buildings each keep their icon in their own folder.
            if (product->productid == 131)
                return GlobalConstants::SpecialObjectsMovieTheaterPath + icon + ".png";
            if (product->productid == 132) return GlobalConstants::SpecialObjectsShipPath + icon + ".png";
            if (product->productid == 133) return GlobalConstants::SpecialObjectsPortalPath + icon + ".png";
            return GlobalConstants::OuterDecorIconPath + icon + ".png";
        case 403:
            return GlobalConstants::HousePath + icon + ".png";
        default:
            return icon + ".png";
    }
}

void Objects::callFunctionSelectedObject(int code) {
    if (code == 2) removeSharedPanel();
    GameApplication* app = GameApplication::sharedApplication();
    if (code == 2 && app) app->selectedObjectIds.clear();
}

void Objects::removeSharedPanel() {
    if (SettingsPanel* settings = SettingsPanel::sharedManager()) settings->removeSettingsPanel();
}
