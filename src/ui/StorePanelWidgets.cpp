// The widget factories of StorePanel: buttons, labels, touch tests and resource displays.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/ResourceString.h"
#include "core/db/DBResources.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "ui/ScrollableButton.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

std::string font(const char* file) {
    return GlobalConstants::FontsPath + file;
}

// `file` is a bare file name that font() puts under the fonts folder. `bold` switches on the
// label's bold effect, on top of whatever weight the font file has.
engine::Label* makeLabel(const std::string& text, const char* file, float size, bool bold) {
    auto* label = engine::Label::createWithTTF(text, font(file), size);
    if (bold) label->enableBold();
    return label;
}

// The font of a button caption by its number.
engine::Label* captionLabel(const std::string& text, float size, int fontKind) {
    switch (fontKind) {
        case 2:
            return StorePanel::createBattleLabel(text, size);
        case 3:
            return StorePanel::createBattleLabelWithoutBold(text, size);
        case 4:
            return StorePanel::createLabelForGoal(text, size);
        // Any other number falls back to the plain Arial label, including -1, which loadRewardNode
        // therefore handles itself before it calls this.
        default:
            return StorePanel::createLabel(text, size);
    }
}

// What a resource display shows of a type; a type the player has no row for shows 0.
struct ResourceView {
    int resourceid = 0;
    int amount = 0;
    int capacity = 0;
};

ResourceView resourceView(int type) {
    ResourceView view;
    // Set before the lookup, so that a type without a row still has a number for its picture name,
    // such as "r-5.png" for type 5.
    view.resourceid = type;
    // The row is read afresh on each call and its values are copied into the view, so a display
    // shows the amounts of the moment it was built or last updated.
    if (auto row = DBResources::resourceForType(type)) {
        view.resourceid = row->resourceid;
        view.amount = row->amount;
        view.capacity = row->capacity;
    } else {
        engine::log("StorePanel: no resource row for type %d", type);
    }
    return view;
}

std::string resourceImage(const std::string& file) {
    return GlobalConstants::ResourcesPath + file;
}

void setAmount(engine::Node* node, const char* child, const std::string& text) {
    // A child that is missing or is not a label is passed over, so one update function can serve
    // nodes with different sets of children.
    if (auto* label = dynamic_cast<engine::Label*>(node->getChildByName(child))) label->setString(text);
}

// A float converted the way an unsigned pixel index wraps, without undefined behaviour for
// negative or huge values.
uint32_t toUnsigned(float v) {
    if (std::isnan(v)) return 0;
    // Beyond 2^32 in either direction the result is 0. This check also keeps the value within the
    // range of the int64_t cast below.
    if (v >= 4294967296.0f || v <= -4294967296.0f) return 0;
    // The fraction is cut off first and then the number wraps: 12.7 gives 12, and -1.5 becomes -1
    // and then 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(v));
}

// "type,amount" -> two integers, read as the economy reads them; false for an item that it passes
// over (no second part, a number that does not fit), which is then not shown either.
bool readRewardItem(const std::string& item, int& type, int& amount) {
    const auto items = ResourceString::items(item);
    // Exactly one item is accepted, so a text holding several rewards fails as well. On failure
    // `type` and `amount` keep the caller's values.
    if (items.size() != 1) return false;
    type = items[0].type;
    amount = items[0].amount;
    return true;
}

}  // namespace

engine::MenuItemSprite* StorePanel::createButton(const std::string& image) {
    auto* normal = engine::Sprite::create(image);
    // A second sprite of the same file is needed, because the grey tint would otherwise show in
    // the normal state too.
    auto* pressed = engine::Sprite::create(image);
    pressed->setColor(engine::Color3B::GRAY);
    return engine::MenuItemSprite::create(normal, pressed, nullptr);
}

// The pressed look comes from its own picture here, so nothing is tinted.
engine::MenuItemSprite* StorePanel::createButton(const std::string& normalImage,
                                                 const std::string& pressedImage) {
    return engine::MenuItemSprite::create(engine::Sprite::create(normalImage),
                                          engine::Sprite::create(pressedImage), nullptr);
}

// Both states use the same part of the image, so the button does not change its size when pressed.
engine::MenuItemSprite* StorePanel::createButton(const std::string& image, const engine::Rect& rect) {
    auto* normal = engine::Sprite::create(image, rect);
    auto* pressed = engine::Sprite::create(image, rect);
    pressed->setColor(engine::Color3B::GRAY);
    return engine::MenuItemSprite::create(normal, pressed, nullptr);
}

engine::MenuItemSprite* StorePanel::createButtonWithLabel(const std::string& image,
                                                          const std::string& caption, float fontSize,
                                                          int fontKind) {
    auto* button = createButton(image);
    auto* label = captionLabel(caption, fontSize, fontKind);
    // The fixed name lets callers find the caption among the button's children and change it
    // later.
    label->setName("lblButtonTitle");
    const engine::Size size = button->getContentSize();
    // The box covers the whole button, which centres the caption both ways. It is measured once,
    // so a later change of the button's picture does not resize it.
    label->setDimensions(size.width, size.height);
    label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(engine::Color3B::WHITE);
    button->addChild(label, 1);
    return button;
}

void StorePanel::setButtonSprite(engine::MenuItemSprite* button, const std::string& normal,
                                 const std::string& selected, const std::string& disabled) {
    if (!button) return;
    // Each state gets a sprite of its own, even when they share a file. `normal` has no fallback
    // and must name a picture. A selected state that falls back to it is not tinted grey, unlike
    // in createButton.
    button->setNormalImage(engine::Sprite::create(normal));
    button->setSelectedImage(engine::Sprite::create(selected.empty() ? normal : selected));
    button->setDisabledImage(engine::Sprite::create(disabled.empty() ? normal : disabled));
}

ScrollableButton* StorePanel::createScrollableButton(const std::string& image) {
    // The same file serves for both states, and no tint is set here.
    return ScrollableButton::create(image, image);
}

ScrollableButton* StorePanel::createScrollableButton(const std::string& normalImage,
                                                     const std::string& pressedImage) {
    return ScrollableButton::create(normalImage, pressedImage);
}

engine::Label* StorePanel::createLabel(const std::string& text, float fontSize) {
    return makeLabel(text, "arial.ttf", fontSize, false);
}

engine::Label* StorePanel::createLabelWithBold(const std::string& text, float fontSize) {
    return makeLabel(text, "arial.ttf", fontSize, true);
}

// Uses the same font file as createBattleLabelWithoutBold and adds the bold effect, so the two
// differ in weight only.
engine::Label* StorePanel::createBattleLabel(const std::string& text, float fontSize) {
    return makeLabel(text, "Verdana Bold.ttf", fontSize, true);
}

engine::Label* StorePanel::createBattleLabelWithoutBold(const std::string& text, float fontSize) {
    return makeLabel(text, "Verdana Bold.ttf", fontSize, false);
}

engine::Label* StorePanel::createLabelForGoal(const std::string& text, float fontSize) {
    return makeLabel(text, "RifficFree-Bold.ttf", fontSize, false);
}

engine::Label* StorePanel::setFontSize(engine::Label* label, float size) {
    if (!label) return label;
    // Works on the label's current configuration and changes only the size, so the font file and
    // the other settings stay. The same label is returned, which allows chaining; null comes back
    // as null.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = size;
    label->setTTFConfig(config);
    return label;
}

bool StorePanel::checkSpriteTouch(engine::Node* sprite, const engine::Vec2& point) {
    if (!sprite) return false;
    // The conversion already undoes the node's scale and position, which is why the unscaled
    // content size is the right one to compare with.
    const engine::Vec2 p = sprite->convertToNodeSpace(point);
    const engine::Size size = sprite->getContentSize();
    // Points on the border do not count: in a 100 x 50 node (0, 10) misses and (0.5, 10) hits. A
    // node without a content size is never hit.
    return p.x > 0 && p.x < size.width && p.y > 0 && p.y < size.height;
}

// Opens and decodes the image file on each call, so it is costly for large pictures or when called
// for every touch move. The file should have the same size in pixels as the node has in units,
// since the node's coordinates are used directly as pixel indexes.
bool StorePanel::detect_alpha(engine::Node* sprite, engine::Touch* touch, const std::string& imagePath) {
    if (!sprite || !touch) return false;
    const engine::Vec2 p = sprite->convertToNodeSpace(touch->getLocation());
    const uint32_t x = toUnsigned(p.x);
    const uint32_t y = toUnsigned(p.y);
    engine::Image image;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(imagePath);
    // An unreadable file counts as transparent, so the touch misses. The size checks also keep the
    // remainders below from dividing by zero.
    if (path.empty() || !image.initWithImageFile(path) || image.getWidth() <= 0 || image.getHeight() <= 0) {
        engine::log("StorePanel::detect_alpha: cannot read %s", imagePath.c_str());
        return false;
    }
    const auto width = static_cast<uint32_t>(image.getWidth());
    const auto height = static_cast<uint32_t>(image.getHeight());
    // Rows are counted from the top of the file.
    const uint32_t column = x % width;
    // Node coordinates grow upwards and file rows downwards, so y is turned over: at height 100, y
    // = 30 reads row 70. The remainder keeps y = 0 inside the data, as 100 % 100 = 0. Points
    // outside the picture wrap round to some pixel inside it, so bounds need a test of their own,
    // such as checkSpriteTouch.
    const uint32_t row = (height - y) % height;
    // The offset counts four bytes per pixel, so the image data must have that layout. At width
    // 64, row 2 and column 5 start at byte (128 + 5) * 4 = 532.
    const unsigned char* pixel = image.getData() + (static_cast<size_t>(row) * width + column) * 4;
    return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 || pixel[3] != 0;
}

engine::Node* StorePanel::createResourceNode(int type) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const ResourceView row = resourceView(type);
    auto* node = engine::Node::create();
    // The tag is how updateResourceNode later finds the type again, so callers must not use it for
    // anything else.
    node->setTag(type);

    auto* icon = engine::Sprite::create(resourceImage("r-" + std::to_string(row.resourceid) + ".png"));
    icon->setName("imgResource");
    icon->setScale(40 * s / icon->getContentSize().width);
    icon->setPosition(0, 0);
    node->addChild(icon, 1);
    const float iconWidth = icon->getContentSize().width * icon->getScale();
    const float iconHeight = icon->getContentSize().height * icon->getScale();

    // A window-wide box centred so that its text starts 10 points right of the icon.
    auto* amount = createLabelForGoal(std::to_string(row.amount), 18 * s);
    amount->setName("lblAmountResource");
    amount->setDimensions(win.width, iconHeight);
    amount->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    amount->setColor(engine::Color3B::WHITE);
    // With a window of 480, a 40 wide icon and scale 1 the centre is 240 + 20 + 10 = 270. The box
    // then starts at 270 - 240 = 30, which is 10 right of the icon's edge at 20.
    amount->setPosition(win.width / 2 + iconWidth / 2 + 10 * s, 0);
    node->addChild(amount, 1);

    node->setContentSize(engine::Size(win.width, iconHeight + 10 * s));
    return node;
}

namespace {

// Common builder of the two bar displays, which differ only in the picture's suffix. The amount
// lies on top of the bar picture instead of beside an icon.
engine::Node* barResourceNode(int type, const char* suffix) {
    const float s = UiMetrics::scale();
    const ResourceView row = resourceView(type);
    auto* node = engine::Node::create();
    node->setTag(type);

    auto* back = engine::Sprite::create(resourceImage("r-" + std::to_string(row.resourceid) + suffix));
    back->setName("imgScoreBarBack");
    back->setScale(s);
    back->setPosition(0, 0);
    node->addChild(back, 1);
    const engine::Size onScreen = back->getContentSize() * s;

    auto* amount = StorePanel::createBattleLabel(std::to_string(row.amount), 12 * s);
    amount->setName("lblAmountResource");
    amount->setDimensions(onScreen.width, onScreen.height);
    amount->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setColor(engine::Color3B::WHITE);
    amount->setPosition(0, -3.5f * s);
    node->addChild(amount, 1);

    // The width follows the picture, but the height is a fixed 20 points whatever the picture's
    // height.
    node->setContentSize(engine::Size(onScreen.width, 20 * s));
    return node;
}

}  // namespace

engine::Node* StorePanel::createResourceNodeForRessouceBar(int type) {
    return barResourceNode(type, "-ressouce-bar.png");
}

engine::Node* StorePanel::createResourceNodeForScore(int type) {
    return barResourceNode(type, "-score-bar.png");
}

void StorePanel::updateResourceNode(engine::Node* node) {
    if (!node) return;
    // Only the text is renewed; the picture and the node's size stay as they were built.
    setAmount(node, "lblAmountResource", std::to_string(resourceView(node->getTag()).amount));
}

void StorePanel::updateResourceNodeForRessouceBar(engine::Node* node) {
    // Enough for bar nodes too, because they carry their type in the tag and name their label
    // "lblAmountResource" as well.
    updateResourceNode(node);
}

void StorePanel::updateResourceNodeForScore(engine::Node* node) {
    if (!node) return;
    const int type = node->getTag();
    const ResourceView row = resourceView(type);
    // The progress bar is optional: a node without one still gets its texts below.
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(node->getChildByName("proTimeResource"))) {
        // Gems have no capacity: their bar is always full.
        float percent = 100;
        if (type != 2)
            percent = row.capacity != 0
                          ? static_cast<float>(row.amount) / static_cast<float>(row.capacity) * 100
                          : 0;
        // The cast to float comes before the division, as 250 / 1000 in integers would be 0
        // instead of 25 percent. A capacity of 0, which a type without a row also has, gives an
        // empty bar. The value is not capped here: 1200 of 1000 passes 120.
        bar->setPercentage(percent);
    }
    setAmount(node, "lblMaxResource", "Max: " + std::to_string(row.capacity));
    setAmount(node, "lblAmountResource", std::to_string(row.amount));
}

engine::Node* StorePanel::loadRewardNode(const std::string& item, bool unscaled, int fontKind) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    int type = 0;
    int amount = 0;
    if (!readRewardItem(item, type, amount)) {
        engine::log("StorePanel::loadRewardNode: not a reward item: \"%s\"", item.c_str());
        // A failed item gives an empty node and not null, so callers can add it anyway but will
        // not find "imgResource" or "lblReward" in it.
        return node;
    }
    // Factor for the icon and the font. Unscaled nodes are built with 1, which leaves the scaling
    // to the caller.
    const float k = unscaled ? 1 : s;

    // Type 0 stands for experience, which has a picture of its own outside the "r-" numbering.
    auto* icon = engine::Sprite::create(type == 0 ? resourceImage("experience.png")
                                                  : resourceImage("r-" + std::to_string(type) + ".png"));
    icon->setName("imgResource");
    icon->setScale(30 * k / icon->getContentSize().width);
    const float iconWidth = icon->getContentSize().width * icon->getScale();
    const float iconHeight = icon->getContentSize().height * icon->getScale();
    // The icon's left edge is at x = 0, so the content grows to the right, unlike
    // createResourceNode, where the icon is centred on the origin.
    icon->setPosition(iconWidth / 2, 0);
    node->addChild(icon, 1);

    const std::string text = std::to_string(amount);
    engine::Label* label =
        fontKind == -1 ? createBattleLabelWithoutBold(text, 20 * k) : captionLabel(text, 20 * k, fontKind);
    label->setName("lblReward");
    label->setColor(engine::Color3B::BLACK);
    // No dimensions are set on this label, so its content width is that of the text and can place
    // it right behind the icon.
    const float labelWidth = label->getContentSize().width;
    // The gap keeps the scale also for unscaled nodes.
    label->setPosition(icon->getPositionX() + iconWidth / 2 + labelWidth / 2 + 2.5f * s,
                       icon->getPositionY());
    node->addChild(label, 0);

    // The width adds up icon and text without the gap between them: an icon of 30 and a text of 25
    // give 55.
    node->setContentSize(engine::Size(iconWidth + labelWidth, iconHeight));
    return node;
}
