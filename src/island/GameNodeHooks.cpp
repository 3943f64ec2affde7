/*
 * Keeps the process's one set of answers and builds createObject as a chain: each new category's
 * maker wraps the previous answer, and a category answered twice keeps its first maker.
 */
#include "island/GameNodeHooks.h"

GameNodeHooks& GameNodeHooks::shared() {
    static GameNodeHooks hooks;
    return hooks;
}

void GameNodeHooks::answerCategory(int mainCategory, std::function<Objects*(int index)> maker) {
    if (!answeredCategories_.insert(mainCategory).second) return;
    auto others = createObject;
    createObject = [mainCategory, maker = std::move(maker), others](int category, int index) -> Objects* {
        if (category == mainCategory) return maker(index);
        return others ? others(category, index) : nullptr;
    };
}
