/*
 * Keeps a static pointer to the dragon book that last finished its init. The destructor clears it
 * only if it still points to the dying book, so an older book going away leaves a newer one
 * registered.
 */
#include "panels/StandInsGoals.h"

#include "engine/registry.h"

namespace {

DragonBookPanel*& openBook() {
    static DragonBookPanel* book = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DragonBookPanel", [] {
            openBook() = nullptr;
            armed = false;
        });
    }
    return book;
}

}  // namespace

DragonBookPanel::~DragonBookPanel() {
    if (openBook() == this) openBook() = nullptr;
}

bool DragonBookPanel::init() {
    if (!StandInPanelOf::init()) return false;
    openBook() = this;
    return true;
}

DragonBookPanel* DragonBookPanel::sharedManager() {
    return openBook();
}
