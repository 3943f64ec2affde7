// Menus and their items. A new menu covers the window with its origin at the window's centre,
// so its items are placed from the middle of the screen. The menu takes the touches that begin
// on its items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
  public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    MenuItem();
    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(const MenuCallback& callback);

    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    // Runs the callback with this item as the sender, when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's space, without its scale (the menu's own hit test
    // goes through the item's space and so follows its scale and rotation).
    Rect rect() const;
    // Whether a point in window space lies on the item.
    bool hitTest(const Vec2& world) const;

    std::string getTypeName() const override { return "MenuItem"; }
    std::string describe() const override;

  protected:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item drawn with one of three images (normal, selected, disabled), shown one at a time.
// The images are children at the item's origin; the item is as large as its normal image.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const MenuCallback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The item's colour is its normal image's tint, and reads back as set.
    void setColor(const Color3B& c) override;

    std::string getTypeName() const override { return "MenuItemSprite"; }

  protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
  public:
    // An empty file name means no image of that kind.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const MenuCallback& callback = nullptr);
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, const MenuCallback& callback);

    std::string getTypeName() const override { return "MenuItemImage"; }
};

// An item whose look is a label (or any node); it is as large as the label.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Node* label, const MenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const MenuCallback& callback);
    void setLabel(Node* label);
    Node* getLabel() const { return label_; }

    std::string getTypeName() const override { return "MenuItemLabel"; }

  private:
    Node* label_ = nullptr;
};

class Menu : public Layer {
  public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    // Menu::create(a, b, c) or, as older code writes it, Menu::create(a, b, c, nullptr);
    // null items are skipped.
    template <class... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithArray({first, static_cast<MenuItem*>(more)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    Menu();
    ~Menu() override;
    bool init() override { return initWithArray({}); }
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Rows and columns centred on the menu's origin, in the order of the children (z, then
    // order of addition). Sizes are content sizes times scales (a mirrored item counts its
    // real width).
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The enabled, visible item under a point in window space, the one drawn on top first.
    MenuItem* getItemForTouch(const Vec2& world) const;
    MenuItem* getSelectedItem() const { return selectedItem_; }

    std::string getTypeName() const override { return "Menu"; }
    std::string describe() const override;

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void dropSelection();

    bool enabled_ = true;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    MenuItem* selectedItem_ = nullptr;                // retained while a touch holds it
    int touchId_ = 0;                                 // the touch that holds it
};

}  // namespace engine
