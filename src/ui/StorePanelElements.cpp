// The element flags, element tabs and rarity stars of StorePanel, and the two nodes built on
// them: a fighter's attribute box and a dragon's cell in the dragon book.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBUserInfo.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "island/Objects.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

// One element of a row, with the index of the list entry it came from (-1 for the main one).
struct RowElement {
    int element;
    // Position in the unfiltered list, so skipped entries still count: for "0,3" the element 3
    // keeps index 1. rowWidth tells by it which pictures bring a gap.
    int listIndex;
};

// Entries stay text here. Both callers read them with atoi, so an entry that does not start with a
// number becomes 0 and is dropped.
std::vector<std::string> listEntries(const std::string& elements) {
    return GameApplication::componentSeparatedByString(elements, ",");
}

// The main element first, always, then the list in order without zeros and repeats of the main.
std::vector<RowElement> productElements(const DBProduct* product) {
    std::vector<RowElement> out;
    // Without a product the list is empty, so the row builders below return a row without pictures
    // instead of failing.
    if (!product) return out;
    // The main element is taken as it is, even when it is 0; the zero check below covers the list
    // entries only.
    out.push_back({product->element, -1});
    const auto entries = listEntries(product->extraElements);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int element = std::atoi(entries[i].c_str());
        // Only repeats of the main element are dropped, not repeats within the list: element 1
        // with the list "1,0,3,3" gives 1, 3, 3 with the indexes -1, 2, 3.
        if (element == 0 || element == product->element) continue;
        out.push_back({element, static_cast<int>(i)});
    }
    return out;
}

// The non-zero entries of a list, in order.
std::vector<RowElement> listElements(const std::string& elements) {
    std::vector<RowElement> out;
    const auto entries = listEntries(elements);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int element = std::atoi(entries[i].c_str());
        if (element != 0) out.push_back({element, static_cast<int>(i)});
    }
    return out;
}

// A star is drawn for the rarities 1 to 5 only.
bool hasStar(const DBProduct* product) {
    if (!product) return false;
    // Rarity is stored as text. Text that does not start with a number reads as 0 and so gets no
    // star.
    const int rarity = std::atoi(product->rarity.c_str());
    return rarity >= 1 && rarity <= 5;
}

// Has the same signature as tabImage, because listRow takes either one as its `image` function.
std::string flagImage(int element) {
    return GlobalConstants::FightElementalFlagPath + "elemental-flag-" + std::to_string(element) + ".png";
}

std::string tabImage(int element) {
    return GlobalConstants::FightElementTabPath + "elemental-tab-" + std::to_string(element) + ".png";
}

// Reads the product without a null check, so callers ask hasStar first.
std::string starImage(const DBProduct* product) {
    // The rarity text as it is stored.
    return GlobalConstants::FightStarFlagPath + "star-flag-" + product->rarity + ".png";
}

// A picture stretched to exactly width x height, centred at `at`.
engine::Sprite* addPicture(engine::Node* row, const std::string& file, float width, float height,
                           engine::Vec2 at) {
    auto* picture = engine::Sprite::create(file);
    const engine::Size size = picture->getContentSize();
    // Both axes are scaled on their own, so the picture's proportions are not kept: a 60 x 40
    // picture drawn at 30 x 30 gets the scales 0.5 and 0.75.
    picture->setScale(width / size.width, height / size.height);
    picture->setPosition(at);
    row->addChild(picture, 0);
    return picture;
}

// Width of a row whose pictures are separated by a gap, where a picture from the list's first
// entry (or the main element) brings no gap of its own.
float rowWidth(const std::vector<RowElement>& elements, float size, float gap) {
    // Main element plus the list "3,4" at size 30 and gap 5: the indexes are -1, 0 and 1, so only
    // the last picture adds a gap, and the width is 30 + 30 + 35 = 95.
    float width = 0;
    for (const RowElement& e : elements)
        width += size + (e.listIndex > 0 ? gap : 0);
    return width;
}

// Shared by the rows that are built from a list text. Its pictures are centred at y = size / 2, so
// the row stands on its origin, while the rows built from a product are centred on y = 0. Code
// that swaps one kind for the other has to move the row by half a picture.
engine::Node* listRow(const std::string& elements, float size, float gap, std::string (*image)(int)) {
    auto* row = engine::Node::create();
    const auto drawn = listElements(elements);
    for (size_t j = 0; j < drawn.size(); ++j)
        addPicture(row, image(drawn[j].element), size, size,
                   engine::Vec2(size / 2 + static_cast<float>(j) * (size + gap), size / 2));
    // With nothing to draw the height is zero too. The product rows keep the height `size` even
    // when they are empty.
    row->setContentSize(drawn.empty() ? engine::Size::ZERO : engine::Size(rowWidth(drawn, size, gap), size));
    return row;
}

}  // namespace

engine::Node* StorePanel::loadHabitatFlagWithScale(const DBProduct* product, float size) {
    auto* row = loadOnlyHabitatFlagWithScale(product, size);
    // A row without a star keeps the content size that loadOnlyHabitatFlagWithScale gave it. A
    // null product also leaves here, before starImage would read it.
    if (!hasStar(product)) return row;
    // Counted by the same function that drew the flags, so the star lands right behind the last
    // one. For two flags at size 20 it is 16 x 16 at (50, 2): its top edge is 2 + 8 = 10, the same
    // as the flags' 0 + 10.
    const float n = static_cast<float>(productElements(product).size());
    // The smaller star's top edge is level with the flags' top edge.
    addPicture(row, starImage(product), 0.8f * size, 0.8f * size,
               engine::Vec2(n * size + size / 2, 0.1f * size));
    // Replaces the flags-only width, so that callers who centre the row by its width include the
    // star: two flags at size 20 give 40 + 16 = 56.
    row->setContentSize(engine::Size(n * size + 0.8f * size, size));
    return row;
}

// The flags touch each other and are centred on y = 0, with the row's left edge at x = 0. The
// first one at size 20 therefore sits at x = 10 and the second at x = 30.
engine::Node* StorePanel::loadOnlyHabitatFlagWithScale(const DBProduct* product, float size) {
    auto* row = engine::Node::create();
    const auto elements = productElements(product);
    for (size_t k = 0; k < elements.size(); ++k)
        addPicture(row, flagImage(elements[k].element), size, size,
                   engine::Vec2(size / 2 + static_cast<float>(k) * size, 0));
    row->setContentSize(engine::Size(static_cast<float>(elements.size()) * size, size));
    return row;
}

// Draws the tab pictures, as loadElementTabWithScaleAndGap does, but takes its width from
// rowWidth, which counts some of the gaps, and never adds a star.
engine::Node* StorePanel::loadElementIconWithScaleAndGap(const DBProduct* product, float size, float gap) {
    auto* row = engine::Node::create();
    const auto elements = productElements(product);
    for (size_t k = 0; k < elements.size(); ++k)
        addPicture(row, tabImage(elements[k].element), size, size,
                   engine::Vec2(size / 2 + static_cast<float>(k) * (size + gap), 0));
    row->setContentSize(engine::Size(rowWidth(elements, size, gap), size));
    return row;
}

engine::Node* StorePanel::loadElementTabWithScaleAndGap(const DBProduct* product, float size, float gap,
                                                        bool withStar) {
    auto* row = engine::Node::create();
    const auto elements = productElements(product);
    for (size_t k = 0; k < elements.size(); ++k)
        addPicture(row, tabImage(elements[k].element), size, size,
                   engine::Vec2(size / 2 + static_cast<float>(k) * (size + gap), 0));
    // The gaps do not count in this row's width.
    const float n = static_cast<float>(elements.size());
    row->setContentSize(engine::Size(n * size, size));
    if (withStar && hasStar(product)) {
        // The star takes the next slot of the row at full size, not at 0.8 as beside the flags.
        // With two tabs, size 30 and gap 5 its centre is at 15 + 2 * 35 = 85, and the row's width
        // becomes 90.
        addPicture(row, starImage(product), size, size, engine::Vec2(size / 2 + n * (size + gap), 0));
        row->setContentSize(engine::Size(n * size + size, size));
    }
    return row;
}

engine::Node* StorePanel::loadHabitatFlagWithScaleAndGap(const std::string& elements, float size, float gap) {
    return listRow(elements, size, gap, flagImage);
}

engine::Node* StorePanel::loadElementIconWithScaleAndGap(const std::string& elements, float size, float gap) {
    return listRow(elements, size, gap, tabImage);
}

// Draws the flags in their own picture size, without any UI scale. They are placed every 70 units
// from x = 0, so the first flag is centred on the row's origin rather than starting there.
engine::Node* StorePanel::loadHabitatFlag(const DBProduct* product) {
    auto* row = engine::Node::create();
    float width = 0;
    float height = 0;
    const auto elements = productElements(product);
    for (size_t k = 0; k < elements.size(); ++k) {
        auto* flag = engine::Sprite::create(flagImage(elements[k].element));
        flag->setPosition(70 * static_cast<float>(k), 0);
        row->addChild(flag, 0);
        // The width is the sum of the picture widths and does not depend on the step of 70; the
        // height is that of the tallest flag.
        width += flag->getContentSize().width;
        height = std::max(height, flag->getContentSize().height);
    }
    row->setContentSize(engine::Size(width, height));
    return row;
}

// The list overload draws no star, because a list text carries no rarity; the product overload of
// the same name does.
engine::Node* StorePanel::loadHabitatFlagWithScale(const std::string& elements, float size) {
    return loadHabitatFlagWithScaleAndGap(elements, size, 0);
}

engine::Node* StorePanel::loadElementIconWithScale(const DBProduct* product) {
    return loadElementIconWithScaleAndGap(product, 30, 0);
}

// Gives the same row as loadElementIconWithScale: tabs of size 30 without gap or star.
engine::Node* StorePanel::loadElementTabWithScale(const DBProduct* product) {
    return loadElementIconWithScaleAndGap(product, 30, 0);
}

engine::Node* StorePanel::loadElementTabWithScale(const DBProduct* product, float size) {
    return loadElementIconWithScaleAndGap(product, size, 0);
}

engine::Node* StorePanel::loadElementIconWithScale(const std::string& elements, float size) {
    return loadElementIconWithScaleAndGap(elements, size, 0);
}

engine::Node* StorePanel::loadOnlyElementTabWithScale(const DBProduct* product, float size) {
    return loadElementTabWithScaleAndGap(product, size, 0, false);
}

engine::Node* StorePanel::loadFighterInfo(const DBMyFighter* fighter) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    auto* box = engine::Sprite::create(GlobalConstants::FightChooseTeamMemberPath + "bg-dragon-info.png");
    box->setScale(s);
    box->setPosition(0, 0);
    node->addChild(box, 0);
    // Sizes on screen, with the scale applied. The picture is centred on the node's origin, so it
    // spans -w / 2 to w / 2, and the text positions below count from its middle.
    const float w = box->getContentSize().width * s;
    const float h = box->getContentSize().height * s;

    // Without a fighter the values are asked for id 0, so the box is still built.
    const UiHooks::FighterInfoValues values = UiHooks::fighterInfoValues(fighter ? fighter->my_fighterid : 0);
    // Each box is as wide as the picture: the text starts 30 points inside the picture's left
    // edge or 30 points right of its middle, in its upper or lower half.
    const struct {
        int value;
        engine::Vec2 at;
    } stats[] = {
        {values.hitPoints, engine::Vec2(30 * s, h / 4)},
        {values.stamina, engine::Vec2(w / 2 + 30 * s, h / 4)},
        {values.secondAccuracy, engine::Vec2(30 * s, -h / 4)},
        {values.firstAccuracy, engine::Vec2(w / 2 + 30 * s, -h / 4)},
    };
    for (const auto& stat : stats) {
        auto* label = createBattleLabelWithoutBold(std::to_string(stat.value), 10 * s);
        // The label box is centred on its position, so a box of width w placed at x = 30 * s
        // starts at 30 * s - w / 2, which is 30 points inside the picture's left edge. Changing
        // this width shifts the start of the text.
        label->setDimensions(w, h / 2);
        label->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        label->setColor(engine::Color3B::WHITE);
        label->setPosition(stat.at);
        node->addChild(label, 0);
    }
    node->setContentSize(engine::Size(w, h));
    return node;
}

engine::Node* StorePanel::loadProductForCollection(const DBProduct* product) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    // Callers get an empty node rather than null, so they must expect that "btnProductCell" is not
    // there. The same holds when the cell button cannot be created.
    if (!product) return node;
    const auto info = SingleProductInfo::getSingleProductInfo(product);

    auto* cell =
        createScrollableButton(GlobalConstants::StoreDragonBookPath + "bg-collection-product-cell.png");
    if (!cell) return node;
    cell->setName("btnProductCell");
    cell->setPosition(0, 0);
    node->addChild(cell, 0);

    auto* icon = engine::Sprite::create(Objects::getIconName(product));
    // One factor for both axes: the icon becomes 60 points wide and its height follows the
    // picture's proportions.
    icon->setScale(60 * s / icon->getContentSize().width);
    icon->setPosition(0, 0);
    node->addChild(icon, 0);

    auto* name = createBattleLabel(product->name, 12 * s);
    name->setDimensions(cell->getContentSize().width, 30 * s);
    name->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setColor(engine::Color3B(70, 34, 0));
    name->setPosition(cell->getPositionX(), cell->getPositionY() - 52.5f * s);
    node->addChild(name, 0);

    auto* flags = loadHabitatFlagWithScale(product, 20 * s);
    // The row starts at its own x = 0, so moving it left by half its width centres it over the
    // cell. This relies on the content size including the star.
    flags->setPosition(cell->getPositionX() - flags->getContentSize().width / 2,
                       cell->getPositionY() + 52.5f * s);
    node->addChild(flags, 1);

    // A dragon the player owns none of is shown grey: cell, icon and flags are tinted, while the
    // name keeps its brown.
    if (DBMyProduct::numberOfProduct(product->productid) == 0) {
        cell->setButtonColorEnable(engine::Color3B::GRAY);
        icon->setColor(engine::Color3B::GRAY);
        // The row's own tint reaches its flags.
        flags->setCascadeColorEnabled(true);
        flags->setColor(engine::Color3B::GRAY);
    }
    // The lock does not depend on ownership. It goes away once the player's level equals
    // unlockLevel, and a product without info never gets one.
    if (info && DBUserInfo::sharedManager()->levelid < info->unlockLevel) {
        auto* lock = engine::Sprite::create(GlobalConstants::StoreDragonBookPath + "bg-lock.png");
        lock->setScale(s);
        lock->setPosition(cell->getPosition());
        node->addChild(lock, 0);
    }
    node->setContentSize(cell->getContentSize());
    return node;
}
