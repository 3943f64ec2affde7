// The game writes a step through one call: a feature never opens a transaction of its own, nor
// reads the screen back after a lost step itself. A hand-written step forgets one of the two sooner
// or later; this keeps them in src/core/db, where runStep does both.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    return fs::path(VELK_FIXTURES).parent_path().parent_path();
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A transaction constructed by hand: "db::Transaction name(" or "db::Transaction name{", or one
// held in an optional or a unique pointer.
bool opensTransaction(const std::string& line) {
    for (const char* held : {"optional<db::Transaction>", "make_unique<db::Transaction>"})
        if (line.find(held) != std::string::npos) return true;
    const std::string type = "db::Transaction";
    for (size_t at = line.find(type); at != std::string::npos; at = line.find(type, at + 1)) {
        size_t i = at + type.size();
        if (i >= line.size() || line[i] != ' ') continue;
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t name = i;
        while (i < line.size() && isWordChar(line[i]))
            ++i;
        if (i == name) continue;
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i < line.size() && (line[i] == '(' || line[i] == '{')) return true;
    }
    return false;
}

bool readsLostStepBack(const std::string& line) {
    return line.find("reloadAfterLostStep(") != std::string::npos;
}

// Each line of the game's sources outside the given folder that matches, as "file:line: text".
std::vector<std::string> linesMatching(bool (*matches)(const std::string&), const std::string& exceptUnder) {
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
            if (matches(line)) found.push_back(rel + ":" + std::to_string(number) + ": " + line);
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
        bool (*matches)(const std::string&);
    } rules[] = {
        {"a transaction opened by hand (use db::runStep)", opensTransaction},
        {"a lost step read back by hand (db::runStep does it)", readsLostStepBack},
    };
    for (const auto& rule : rules) {
        const std::vector<std::string> found = linesMatching(rule.matches, "src/core/db/");
        EXPECT_TRUE(found.empty()) << rule.what << ":" << joined(found);
    }
}
