// The host's layout command: the layout check's report for the screen as it stands, the same
// lines the layout test prints, each led by the panel the player faces and the window size.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "host/host.h"
#include "testing/layout_check.h"

namespace host {

int runLayoutCommand(const std::vector<std::string>&, harness::Harness&, std::vector<std::string>& lines,
                     std::string& why) {
    engine::Node* top = layout::topNode();
    if (!top) {
        why = "layout: the island's HUD is not there yet";
        return -1;
    }
    engine::Node* overlay = engine::Director::getInstance()->getOverlayLayer();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect window(0, 0, win.width, win.height);
    layout::Rules rules;
    // On the bare HUD a side button wholly off screen waits there until its feature unlocks.
    rules.exception = [top, overlay, window](const engine::Node* n) -> std::string {
        if (top != overlay || !dynamic_cast<const engine::MenuItem*>(n)) return "";
        return layout::worldRect(n).intersectsRect(window) ? "" : "parked";
    };
    const std::string name = top == overlay ? "HUD" : harness::Harness::className(top);
    const std::string lead = "layout " + name + " " + std::to_string(static_cast<int>(win.width)) + "x" +
                             std::to_string(static_cast<int>(win.height)) + ": ";
    const std::vector<std::string> report = layout::checkScreen(rules);
    for (const std::string& line : report)
        lines.push_back(lead + line);
    if (report.empty()) lines.push_back(lead + "every button in reach, every text on its panel");
    return 1;
}

}  // namespace host
