#include "panels/FarmProductList.h"

#include "engine/log.h"
#include "engine/registry.h"

namespace {

FarmProductList*& openPanel() {
    static FarmProductList* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("FarmProductList", [] { openPanel() = nullptr; });
    }
    return panel;
}

}  // namespace

FarmProductList::~FarmProductList() {
    if (openPanel() == this) openPanel() = nullptr;
}

FarmProductList* FarmProductList::create() {
    return engine::createWith<FarmProductList>();
}

bool FarmProductList::init() {
    if (!Node::init()) return false;
    setName("FarmProductList");
    openPanel() = this;
    return true;
}

FarmProductList* FarmProductList::sharedManager() {
    return openPanel();
}

void FarmProductList::removeFarmProductList() {
    FarmProductList* panel = openPanel();
    if (!panel) return;
    openPanel() = nullptr;
    engine::log("FarmProductList: removed");
    if (panel->getParent()) panel->removeFromParentAndCleanup(true);
}
