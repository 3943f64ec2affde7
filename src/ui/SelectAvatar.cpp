#include "ui/SelectAvatar.h"

#include "core/GlobalConstants.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "ui/PanelButtons.h"
#include "ui/PlayerProfile.h"
#include "ui/UiMetrics.h"

namespace {

std::string avatarFolder(const std::string& file) {
    return GlobalConstants::StorePath + "SelectAvatar/" + file;
}

engine::Vec2 shownSize(engine::Node* n) {
    const engine::Size size = n->getContentSize();
    return {size.width * n->getScaleX(), size.height * n->getScaleY()};
}

}  // namespace

SelectAvatar* SelectAvatar::create() {
    return engine::createWith<SelectAvatar>();
}

SelectAvatar::~SelectAvatar() = default;

std::string SelectAvatar::avatarImage(int id) {
    return avatarFolder("player-profile-" + std::to_string(id) + ".png");
}

bool SelectAvatar::init() {
    if (!initWithSmallWindow()) return false;
    setName("SelectAvatar");
    // A second layer over the first: the island is dimmed twice.
    loadBackGroundColor();
    loadSmallBackground(avatarFolder("bg-select-avatar.png"));
    loadCrossButton();
    const float s = UiMetrics::scale();
    const engine::Vec2 bg = shownSize(background);
    const engine::Vec2 cross = shownSize(crossButton);
    crossButton->setPosition(bg.x / 2 - cross.x / 2 - 10 * s, bg.y / 2 - cross.y / 2 - 10 * s);
    selectedAvatarId = getSelectAvatarId();
    loadCharacter();
    loadSaveButton();
    return true;
}

void SelectAvatar::removeFromParentAndCleanup(bool cleanup) {
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void SelectAvatar::loadCharacter() {
    // The buttons belong to their rows; a rebuild drops the old rows with them.
    for (auto* button : avatarButtons)
        if (button && button->getParent()) button->getParent()->removeFromParentAndCleanup(true);
    selectedMarker = nullptr;
    avatarButtons.clear();
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 firstRow(win.width / 2, win.height / 2 + 40 * s);
    for (int row = 0; row < 2; ++row) {
        auto* menu = engine::Menu::create();
        menu->setName(row == 0 ? "menuAvatarsTop" : "menuAvatarsBottom");
        for (int i = row * 6 + 1; i <= row * 6 + 6; ++i) {
            auto* button = createButton(avatarImage(i));
            button->setName("btnAvatar" + std::to_string(i));
            button->setScale(s);
            button->setTag(i);
            button->setCallback([this](engine::Ref* sender) { avatarCallBack(sender); });
            menu->addChild(button);
            avatarButtons.push_back(button);
        }
        menu->alignItemsHorizontallyWithPadding(0);
        menu->setPosition(firstRow - engine::Vec2(0, 90 * s * static_cast<float>(row)));
        addChild(menu, 1);
    }
    loadSelectedAvatar();
}

void SelectAvatar::loadSelectedAvatar() {
    if (selectedMarker) {
        selectedMarker->removeFromParentAndCleanup(true);
        selectedMarker = nullptr;
    }
    if (selectedAvatarId < 1 || selectedAvatarId > static_cast<int>(avatarButtons.size())) return;
    engine::MenuItemSprite* button = avatarButtons[static_cast<size_t>(selectedAvatarId - 1)];
    selectedMarker = engine::Sprite::create(avatarFolder("avatar-selected.png"));
    selectedMarker->setName("imgSelected");
    const engine::Size size = button->getContentSize();
    selectedMarker->setPosition(size.width / 2, size.height / 2);
    button->addChild(selectedMarker);
}

void SelectAvatar::avatarCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() == selectedAvatarId) return;
    selectedAvatarId = node->getTag();
    loadSelectedAvatar();
}

void SelectAvatar::loadSaveButton() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* menu = PanelButtons::menuWithButton(avatarFolder("btn-save.png"), "btnSave",
                                              [this](engine::Ref* sender) { saveCallBack(sender); });
    menu->setPosition(win.width / 2, win.height / 2 - 150 * s);
    addChild(menu, 1);
}

void SelectAvatar::saveCallBack(engine::Ref*) {
    if (selectedAvatarId != getSelectAvatarId()) {
        setSelectAvatarId(selectedAvatarId);
        if (PlayerProfile* profile = PlayerProfile::sharedManager()) profile->resetCharacter();
    }
    removeFromParentAndCleanup(true);
}

void SelectAvatar::loadProfileAvatar() {
    selectedAvatarId = getSelectAvatarId();
    loadCharacter();
}
