// velk-host: runs the game headless on the harness, from a script, and prints what it does.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace host {

// Splits a script into commands: one a line, ';' also separates, '#' starts a comment.
std::vector<std::vector<std::string>> parseScript(const std::string& text);

class Host {
  public:
    Host(harness::Options options, bool quiet, std::ostream& out);
    ~Host();
    bool start();
    // Runs one command; false after printing "error: ..." for a failed or unknown command.
    bool run(const std::vector<std::string>& cmd);
    bool runScript(const std::string& text);
    void finish();
    harness::Harness& harness() { return *harness_; }

  private:
    void say(const std::string& line);
    bool fail(const std::string& why);

    harness::Options options_;
    bool quiet_;
    std::ostream& out_;
    std::unique_ptr<harness::Harness> harness_;
};

// Registers the application velk-host launches (the game's own).
void registerApplication();
// Credits a reward string to the player on the engine thread, at the next frame. False, with
// the reason in `why`, when the player's island is not there yet or the text holds no item.
bool postReward(const std::string& reward, std::string& why);
// Opens the mahjong level map on the HUD at the next frame (nothing in the game opens it). False,
// with the reason in `why`, before the island's HUD is there.
bool postMahjongMap(std::string& why);

}  // namespace host
