/*
 * Keeps two replaceable callbacks in one shared record and calls them on demand, answering with a
 * null node or default values while a callback is unset. Either setter first arranges for the
 * record to be emptied at a restart.
 */
#include "ui/UiHooks.h"

#include <utility>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace UiHooks {
namespace {

struct Sources {
    HudNodeSource hud;
    FighterInfoSource fighter;
    bool registered = false;
};

Sources& sources() {
    static Sources s;
    return s;
}

// The reset also puts registered back to false, so the first setter after a restart adds the hook
// again.
void forgetAtRestart() {
    Sources& s = sources();
    if (s.registered) return;
    s.registered = true;
    engine::Registry::add("UiHooks", [] { sources() = Sources(); });
}

}  // namespace

void setHudNodeSource(HudNodeSource source) {
    forgetAtRestart();
    sources().hud = std::move(source);
}

engine::Node* hudNode() {
    const auto& source = sources().hud;
    return source ? source() : nullptr;
}

engine::Node* hudNodeOrScene(const char* who) {
    // A source that is set may still return null; that case falls through to the scene too.
    if (engine::Node* hud = hudNode()) return hud;
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (scene)
        engine::log("%s: no HUD yet, shown on the running scene", who);
    else
        engine::log("%s: no HUD and no scene, nothing shown", who);
    return scene;
}

void setFighterInfoSource(FighterInfoSource source) {
    forgetAtRestart();
    sources().fighter = std::move(source);
}

FighterInfoValues fighterInfoValues(int myFighterId) {
    const auto& source = sources().fighter;
    return source ? source(myFighterId) : FighterInfoValues();
}

}  // namespace UiHooks
