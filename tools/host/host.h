// velk-host: runs the game headless on the harness, from a script, and prints what it does.
#pragma once

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace host {

// One command of a script, the line it was written on (1 for the first) and where an error
// line says it stands: "line 4" in a file, "command 3" in the text of -e, which is one line.
struct Command {
    int line = 0;
    std::vector<std::string> words;
    std::string place;
    bool quoteLeftOpen = false;  // a quote of its line was not closed
};

// Splits a script into commands: one a line, ';' also separates, "double quotes" keep blanks
// and separators inside a word. '#' starts a comment that runs to the end of the line; with
// `commentsAnywhere` false (the text of -e) only at the start of a command, and it runs to the
// end of that command, so that '#' may stand in a word; the commands of such a text are placed
// by their position, not their line.
std::vector<Command> parseScript(const std::string& text, bool commentsAnywhere = true);

class Host {
  public:
    // What the commands print goes to `out`; every error and notice to `err`, so that `out` holds
    // only results, whatever is redirected.
    Host(harness::Options options, bool quiet, std::ostream& out, std::ostream& err);
    ~Host();
    bool start();
    // Runs one command through its row of the command table (commands.h), checked first as a
    // script is; false after printing "error: ..." for a failed or unknown command.
    bool run(const std::vector<std::string>& cmd);
    // Checks the whole text first: with an error in it, nothing of it runs.
    bool runScript(const std::string& text, bool commentsAnywhere = true);
    bool runCommands(const std::vector<Command>& commands);
    // What error lines name before the place of a command, when the run plays several scripts
    // ("tools/host/hud.velk", "-e"); empty for one.
    void setSource(std::string source) { source_ = std::move(source); }
    void finish();
    harness::Harness& harness() { return *harness_; }
    const harness::Options& options() const { return options_; }
    bool quiet() const { return quiet_; }
    std::ostream& out() { return out_; }
    // A result line on standard output, whole.
    void say(const std::string& line);
    // "error: PLACE: why" on the error stream; always false, for `return host.fail(...)`.
    bool fail(const std::string& why);
    // Why the game could not open its data in the current launch ("the player database … does not
    // open as a database …"), from the start-up load's own lines; empty while nothing failed. The
    // game then stays on its loading scene, so every later command fails for this one cause.
    std::string dataFault() const;
    // Whether an error line of this run has named the data fault already.
    bool dataFaultSaid() const { return dataFaultSaid_; }

  private:
    void watchLog(const std::string& line);
    // A line on the error stream, whole, after everything said before it.
    void warn(const std::string& line);

    harness::Options options_;
    bool quiet_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<harness::Harness> harness_;
    std::string place_;  // of the command that runs, for error lines
    std::string source_;
    // What the start-up load said of its databases (see dataFault), written by the load's thread.
    mutable std::mutex faultMutex_;
    std::string firstLoadFault_;
    bool dataFailed_ = false;
    bool dataFaultSaid_ = false;
};

// Taps `target` at `p` as a player would (press, a frame, lift, a frame) and returns empty; when
// the touch dispatch gives the finger to a node outside the target's line (a panel over it), the
// touch is cancelled and the reason returned, naming `what` and the node that takes it. A node
// inside `besides` (a part of the target that is not it, such as the island's HUD) takes it too.
std::string tapOn(harness::Harness& h, engine::Vec2 p, const engine::Node* target, const std::string& what,
                  const engine::Node* besides = nullptr);
// As tapOn, with the finger pressed at `a`, moved to `b` over `seconds` (a move a frame) and
// lifted there, as Harness::drag moves it; refused, with nothing moved, when the press at `a` is
// another node's.
std::string dragOn(harness::Harness& h, engine::Vec2 a, engine::Vec2 b, double seconds,
                   const engine::Node* target, const std::string& what,
                   const engine::Node* besides = nullptr);

// Taps the close button of the panel the player faces (the innermost one opened over another
// first), as tapOn taps; `closed` names it ("btnCross of DragonPanel"). Empty when tapped, else
// why not: no panel, no close button on screen, or the button is covered.
std::string closeTopPanel(harness::Harness& h, std::string& closed);

// Registers the application velk-host launches (the game's own).
void registerApplication();
// Credits a reward string to the player on the engine thread, at the next frame. False, with
// the reason in `why`, when the player's island is not there yet or the text holds no item.
bool postReward(const std::string& reward, std::string& why);
// The commands of the feature files, each run through its row of the command table once its words
// are checked: 1 when it ran (its lines to print in `lines`), -1 when it failed (the reason in
// `why`).
using FeatureCommand = int(const std::vector<std::string>& cmd, harness::Harness& h,
                           std::vector<std::string>& lines, std::string& why);
// The island's: the player's summary, the inventory, the camera, touches aimed at tiles,
// a pause.
FeatureCommand runPlayerCommand;
FeatureCommand runInventoryCommand;
FeatureCommand runLookCommand;
FeatureCommand runTaptileCommand;
FeatureCommand runDragtileCommand;
FeatureCommand runPauseCommand;
// atload STAGE CLASS METHOD [ARG...]: at the next start-up load, delivers the Java side's call from
// the load's own thread when the load reaches STAGE, once.
FeatureCommand runAtLoadCommand;
// finish-tutorial [--unpaid]: completes every pending tutorial goal through the goal manager, paid,
// or only stores them as done.
FeatureCommand runTutorialCommand;
// fight MAP BATTLE RESULT: starts the battle through the HUD and ends its fight at once; battle
// MAP BATTLE leaves the fight to be played.
FeatureCommand runFightCommand;
FeatureCommand runBattleCommand;
// The manual fight's commands (manualfight MAP BATTLE, manualteam).
FeatureCommand runManualFightCommand;
FeatureCommand runManualTeamCommand;
// The piggy-bank command (piggybank on GEMS): switches the bank on with that many gems in it.
FeatureCommand runPiggyBankCommand;
// campaignoffer: prints the campaign offer the run has chosen and opens its panel as the offer's
// button does (nothing in the game shows that button); "none" when no offer is active.
FeatureCommand runCampaignOfferCommand;
// layout: the layout check's report for the panel the player faces (see testing/layout_check.h).
FeatureCommand runLayoutCommand;
// Opens the mahjong level map on the HUD at the next frame (nothing in the game opens it). False,
// with the reason in `why`, before the island's HUD is there.
bool postMahjongMap(std::string& why);
// Opens the older goal list on the HUD at the next frame (nothing in the game opens it); false,
// with the reason in `why`, before the island's HUD is there.
bool postGoalList(std::string& why);

}  // namespace host
