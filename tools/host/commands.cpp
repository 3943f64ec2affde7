#include "host/commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

constexpr const char* kQuote = "quote a text that has blanks";

// One row a command form. A new command is one more row here, and its work in Host::run.
const std::vector<CommandInfo> kCommands = {
    {"wait", "SECONDS", 1, 1, "advance virtual time"},
    {"until", "TEXT [SECONDS]", 1, 2,
     "advance until a log or event line contains TEXT (one word or \"quoted\"; at most 60 s by default)",
     kQuote},
    {"tap", "X Y", 2, 2,
     "press and lift one finger at a window point (y up); a point outside the window is an error"},
    {"drag", "X1 Y1 X2 Y2 [SECONDS]", 4, 5,
     "press, move over SECONDS (0.25) and lift; both points inside the window"},
    {"pinch", "X Y FROM TO [SECONDS]", 4, 5,
     "two fingers around X Y move every frame from FROM to TO apart (over 0.25 s), then lift"},
    {"tapnode", "NAME", 1, 1,
     "tap the centre of a visible node of that name as a player would; of several, the first from the top "
     "(then the left) that a touch reaches; an error when the centre is off screen or another node (a panel "
     "over it) would take the touch, which it names"},
    {"close", "", 0, 0,
     "tap the way out of the panel the player faces, whatever it is named (btnCross, btnClose, "
     "btnChallengeClose, the cross of menuCross, an unnamed cross, the rate prompt's btnMaybeLater, a cross "
     "the panel keeps on the HUD); an error when there is none"},
    {"tapcell", "NAME INDEX", 2, 2,
     "tap the centre of child INDEX (from 0, in draw order) of the visible node NAME; of a table view, of "
     "its cell INDEX, which must be on screen; refused, as tapnode, when another node would take the touch"},
    {"dragnode", "NAME1 NAME2 [SECONDS]", 2, 3,
     "press at the centre of one node, move to the other's and lift; refused, as tapnode, when another node "
     "would take the press"},
    {"key", "back", 1, 1, "press the back key"},
    {"key", "return", 1, 1, "press the keyboard's return key, which closes it"},
    {"type", "TEXT", 1, -1,
     "empty the text field that holds the keyboard with the delete key, then type TEXT"},
    {"clock", "+SECONDS | -SECONDS", 1, 1,
     "move the device clock alone, as time passing while the game is closed"},
    {"seed", "N", 1, 1,
     "seed the random sources again, so what follows does not hang on what was drawn before"},
    {"restart", "", 0, 0, "end the run cleanly and launch again on the same data folder"},
    {"kill", "", 0, 0, "end the run as a killed process would, then launch again"},
    {"tree", "[NAME]", 0, 1,
     "print the scene tree, or the subtree of NAME (or of the first node of that class); with none, say so "
     "and go on"},
    {"find", "NAME", 1, 1,
     "print every node of that name with its world centre and shown=1 when it and all its ancestors are "
     "visible (visible= is its own flag) and \"outside the window\" when its centre is; with none of that "
     "name, every node of that class (find Habitat lists the habitats, named like habitat-5001@126,144), or "
     "every picture of that file (find down-arrow.png lists the arrows drawn); with none, say so and go on"},
    {"settings", "KEY", 1, 1, "print a stored setting"},
    {"settings", "KEY NUMBER", 2, 2,
     "write a whole number into a setting (such as the energy), then print it"},
    {"calls", "[CLASS]", 0, 1, "print the recorded calls that left the game (of one class)"},
    {"missing", "", 0, 0, "print the assets the game asked for and did not find"},
    {"snapshot", "FILE.png", 1, 1, "draw the window as it shows now into a PNG ({data} is the data folder)"},
    {"java", "CLASS METHOD [ARG...]", 2, -1, "deliver a call from the Java side"},
    {"answer", "CLASS METHOD VALUE...", 3, -1, "script what a Java method returns"},
    {"reward", "TEXT", 1, 1,
     "credit a reward string as the game does (\"1,500;0,20\": 500 coins, 20 experience; -1,5001 gives "
     "product "
     "5001 as the in-app collection does)",
     "one reward text; quote it when it holds ';'"},
    {"inventory", "[INDEX]", 0, 1,
     "list the inventory, or take item INDEX out as the inventory panel's use button does (the panel "
     "closes)"},
    {"sql", "[ref] SELECT ...", 1, -1,
     "run one SELECT on a read-only connection to the player's database (with ref, the copy of the shipped "
     "one) "
     "and print its rows, columns joined by |"},
    {"sql", "write STATEMENTS...", 2, -1,
     "end the run cleanly, change the player's database in one transaction (statements separated by ';', in "
     "quotes) and launch again, the random sources seeded as at the start: a player prepared between two "
     "runs"},
    {"player", "", 0, 0,
     "print the player's level, experience, coins, gems, food and number of owned objects"},
    {"look", "X Y", 2, 2, "centre the island's camera on tile X Y"},
    {"taptile", "X Y", 2, 2,
     "tap the centre of tile X Y of the running island (an error when it is off screen, or when the HUD or a "
     "panel over it would take the touch)"},
    {"dragtile", "X1 Y1 X2 Y2 [SECONDS]", 4, 5,
     "press on one tile's centre, move to another's and release; refused, as taptile, when the HUD or a "
     "panel would take the press"},
    {"pause", "SECONDS", 1, 1, "send the game to the background, move the clock by SECONDS, bring it back"},
    {"finish-tutorial", "[--unpaid]", 0, 1,
     "complete every pending tutorial goal through the goal manager, rewards included; with --unpaid only "
     "store them as done"},
    {"fight", "MAP BATTLE RESULT", 3, 3,
     "start that battle through the HUD and end its fight at once (RESULT 1 a win, 0 a loss): the results "
     "panel follows"},
    {"battle", "MAP BATTLE", 2, 2, "start that battle through the HUD and leave its fight to be played"},
    {"manualfight", "MAP BATTLE", 2, 2,
     "ready that battle and put the older manual fight scene on the HUD (nothing in the game opens it)"},
    {"manualteam", "", 0, 0, "open the first team chooser over the manual fight"},
    {"piggybank", "on GEMS", 2, 2, "switch the piggy bank on, as the remote configuration would, GEMS in it"},
    {"campaignoffer", "", 0, 0,
     "print the campaign offer the run has chosen (or none) and open its panel as the offer's button does "
     "(nothing in the game shows that button)"},
    {"mahjongmap", "", 0, 0, "open the mahjong level map on the HUD (nothing in the game opens it)"},
    {"goallist", "", 0, 0, "open the older goal list on the HUD (nothing in the game opens it)"},
    {"layout", "", 0, 0,
     "print the layout check of the panel the player faces: each button outside the window, out of its "
     "list's view or not reached by a touch at its place, each text off the window or its page, each "
     "button or text hidden under a later picture (the panels in sight under it and what the HUD shows "
     "over it are read too), each text taller than its box, and each HUD button that shows undimmed "
     "through the panel but does not take its own presses"},
    {"print", "[TEXT...]", 0, -1, "print a line (to mark places in the output)"},
};

std::string usageOf(const CommandInfo& c) {
    return std::string(c.name) + (*c.args ? std::string(" ") + c.args : std::string());
}

// A '|' inside a Markdown table's cell would end it.
std::string cell(std::string text) {
    for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\|");
    return text;
}

}  // namespace

const std::vector<CommandInfo>& commandTable() {
    return kCommands;
}

bool isCommand(const std::string& name) {
    return std::any_of(kCommands.begin(), kCommands.end(),
                       [&](const CommandInfo& c) { return name == c.name; });
}

std::string checkCommand(const std::vector<std::string>& words) {
    if (words.empty()) return "";
    const std::string& name = words[0];
    const int given = static_cast<int>(words.size()) - 1;
    int least = -1, most = 0;
    const char* hint = nullptr;
    for (const CommandInfo& c : kCommands) {
        if (name != c.name) continue;
        if (given >= c.least && (c.most < 0 || given <= c.most)) return "";
        least = least < 0 ? c.least : std::min(least, c.least);
        most = c.most < 0 || most < 0 ? -1 : std::max(most, c.most);
        if (c.hint) hint = c.hint;
    }
    if (least < 0) return "unknown command '" + name + "' (velk-host --help lists them)";
    if (given < least)
        return name + ": needs " + std::to_string(least) + " argument(s), got " + std::to_string(given);
    return name + ": takes at most " + std::to_string(most) + " argument(s), got " + std::to_string(given) +
           (hint ? std::string(" (") + hint + ")" : std::string());
}

std::string commandHelp() {
    std::ostringstream o;
    o << "script commands (one a line, or separated by ';'; \"double quotes\" keep blanks in a word; '#' "
         "starts a "
         "comment; a script is checked whole before it runs):\n";
    for (const CommandInfo& c : kCommands) {
        std::string usage = usageOf(c);
        o << "  " << usage;
        if (usage.size() < 35)
            o << std::string(35 - usage.size(), ' ');
        else
            o << "\n" << std::string(37, ' ');
        o << "  " << c.does << "\n";
    }
    return o.str();
}

std::string commandMarkdown() {
    std::ostringstream o;
    o << "| command | does |\n| --- | --- |\n";
    for (const CommandInfo& c : kCommands) {
        o << "| `" << cell(usageOf(c)) << "` | " << cell(c.does) << " |\n";
    }
    return o.str();
}

std::string checkPoints(const std::vector<std::string>& words, const engine::Size& window) {
    if (words.empty()) return "";
    const std::string& name = words[0];
    const size_t points = name == "drag" ? 2 : name == "tap" || name == "pinch" ? 1 : 0;
    for (size_t i = 0; i < points && 2 + 2 * i < words.size(); ++i) {
        const std::string &x = words[1 + 2 * i], &y = words[2 + 2 * i];
        char *endX = nullptr, *endY = nullptr;
        const double px = std::strtod(x.c_str(), &endX), py = std::strtod(y.c_str(), &endY);
        if (x.empty() || y.empty() || *endX || *endY || !std::isfinite(px) || !std::isfinite(py))
            return name + ": bad coordinates '" + x + " " + y + "'";
        if (px >= 0 && py >= 0 && px < window.width && py < window.height) continue;
        std::ostringstream o;
        o << name << ": the point (" << std::lround(px) << ", " << std::lround(py) << ") is outside the "
          << std::lround(window.width) << "x" << std::lround(window.height) << " window";
        return o.str();
    }
    return "";
}

CheckedScript checkScript(const std::string& text, bool commentsAnywhere, const engine::Size* window) {
    CheckedScript s;
    s.commands = parseScript(text, commentsAnywhere);
    for (const Command& c : s.commands) {
        if (c.quoteLeftOpen)
            s.errors.push_back(c.place + ": a quote is not closed (a text runs to its closing \")");
        std::string why = checkCommand(c.words);
        if (why.empty() && window) why = checkPoints(c.words, *window);
        // The snapshot is a PNG whatever the name says: another name would mislead whoever opens it.
        if (why.empty() && c.words[0] == "snapshot" &&
            (c.words[1].size() < 4 || c.words[1].compare(c.words[1].size() - 4, 4, ".png") != 0))
            why = "snapshot: writes a PNG, so the file's name ends in .png (got '" + c.words[1] + "')";
        if (!why.empty()) s.errors.push_back(c.place + ": " + why);
    }
    return s;
}

}  // namespace host
