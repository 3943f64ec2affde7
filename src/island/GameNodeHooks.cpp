#include "island/GameNodeHooks.h"

GameNodeHooks& GameNodeHooks::shared() {
    static GameNodeHooks hooks;
    return hooks;
}
