#include "challenges/Challenge.h"

#include <optional>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/files.h"
#include "engine/log.h"

Challenge* Challenge::create(int challengeType) {
    return engine::createWith<Challenge>(challengeType);
}

bool Challenge::init(int type) {
    if (!Node::init()) return false;
    setName("Challenge");
    challengeType = type;
    return true;
}

void Challenge::showButton() {
    buttonShown = true;
}

void Challenge::hideButton() {
    buttonShown = false;
}

void Challenge::restoreAllChallenge() {
    engine::log("Challenge: restoring the challenges is not built yet");
}

bool Challenge::isChallengeMoveSpin() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return false;
    for (Challenge* challenge : app->challengeObjects)
        if (challenge && (challenge->challengeType == 3 || challenge->challengeType == 4)) return true;
    return false;
}

void Challenge::subClassFunction(int code) {
    switch (code) {
        case 2: {
            GameApplication* app = GameApplication::sharedApplication();
            if (app) app->selectedObjectIds.clear();
            [[fallthrough]];
        }
        case 1:
        case 3:
        case 5:
        case 6:
        case 11:
            engine::log("Challenge: code %d", code);
            break;
        default:
            break;
    }
}


namespace {

constexpr char kDefinitionText[] = "Images/Challenge/challenge-database.txt";
constexpr char kChallengeMarker[] = "\"challenge\"";
constexpr char kFallbackImage[] = "Images/Button/btn-breed-start.png";

// The challenge id of a definition line: the first value after its first "(". Empty, with a log
// line, when there is none.
std::optional<int> challengeIdOfLine(const std::string& line, size_t lineNumber) {
    const size_t open = line.find('(');
    if (open == std::string::npos) {
        engine::log("Challenge: definition line %zu names \"challenge\" without a value list; skipped",
                    lineNumber);
        return std::nullopt;
    }
    const std::string rest = line.substr(open + 1);
    const std::optional<int> id = db::parseLeadingInt(rest.substr(0, rest.find(',')));
    // 0 is what a missing row reads as, so a challenge keyed 0 or below could never be found.
    if (!id || *id < 1) {
        engine::log("Challenge: definition line %zu has no challenge id after \"(\"; skipped", lineNumber);
        return std::nullopt;
    }
    return id;
}

}  // namespace

void Challenge::loadDatabaseFromText() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->UserDatabase) return;
    // The package's own file, read only; nothing of the player's folder takes part.
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kDefinitionText);
    if (path.empty()) {
        engine::log("Challenge: no challenge definitions in the package");
        return;
    }
    const std::vector<std::string> lines = GameApplication::loadFileString(path);
    // One import, one transaction: a run of the text is stored whole or not at all.
    db::Transaction transaction(app->UserDatabase);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(kChallengeMarker) == std::string::npos) continue;
        const std::optional<int> id = challengeIdOfLine(lines[i], i + 1);
        if (!id) continue;
        if (DBChallenge::create(*id)->challengeid != 0) continue;
        // Rows already there refuse their insert on the key, so only what is missing is added.
        app->executeQuery(lines);
        app->reloadAllChallengeResources();
    }
}

std::string Challenge::challengeImageName(const std::string& fileName, int challengeid) {
    const std::string asset =
        GlobalConstants::ChallengePath + "Challenge-" + std::to_string(challengeid) + "/" + fileName;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(asset);
    return path.empty() ? kFallbackImage : path;
}
