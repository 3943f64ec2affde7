// The game writes a step through one call: a feature never opens a transaction of its own, nor
// reads the screen back after a lost step itself. A hand-written step forgets one of the two sooner
// or later; this keeps them in src/core/db, where runStep does both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    return fs::path(VELK_FIXTURES).parent_path().parent_path();
}

// Each line of the game's sources outside the given folder that matches, as "file:line: text".
std::vector<std::string> linesMatching(const std::regex& pattern, const std::string& exceptUnder) {
    std::vector<std::string> found;
    const fs::path root = sourceRoot();
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (!exceptUnder.empty() && rel.rfind(exceptUnder, 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, pattern))
                found.push_back(rel + ":" + std::to_string(number) + ": " + line);
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines)
        out << "\n  " << line;
    return out.str();
}

}  // namespace

TEST(OneStepCall, NoFeatureOpensATransactionOrReloadsByHand) {
    const struct {
        const char* what;
        const char* pattern;
    } rules[] = {
        {"a transaction opened by hand (use db::runStep)",
         R"(db::Transaction\s+\w+\s*[({]|optional<\s*db::Transaction\s*>|make_unique<\s*db::Transaction\s*>)"},
        {"a lost step read back by hand (db::runStep does it)", R"(reloadAfterLostStep\s*\()"},
    };
    for (const auto& rule : rules) {
        const std::vector<std::string> found = linesMatching(std::regex(rule.pattern), "src/core/db/");
        EXPECT_TRUE(found.empty()) << rule.what << ":" << joined(found);
    }
}
