// The host's piggy-bank command. The bank ships switched off by its configuration values, so a
// script that shows it switches it on for the running game first, as the remote configuration
// would, with the bank's built-in numbers.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "host/host.h"
#include "rewards/PiggyBankManager.h"

namespace host {

int runPiggyBankCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                        std::vector<std::string>& lines, std::string&) {
    // The table checks the gems: a whole number from 0 to a million.
    const long gems = std::strtol(cmd[2].c_str(), nullptr, 10);
    PiggyBankManager::remote = [] { return PiggyBankRemote{1, 6, 300, 400}; };
    engine::UserDefault::getInstance()->setIntegerForKey("PiggyBankGems", static_cast<int>(gems));
    PiggyBankManager* bank = PiggyBankManager::sharedManager();
    bank->loadPiggyBankGems();
    bank->showButton();
    h.frame();
    lines.push_back("piggybank on, " + std::to_string(bank->getPiggyBankGems()) + " gems in the bank");
    return 1;
}

}  // namespace host
