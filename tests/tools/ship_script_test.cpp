// tools/host/ship.velk as a person runs it: the ship yard's generated first order, a line filled
// with owned orbs and one with gems, the chest paid by the cast-off of the filled order, and six
// hours later the next order, cast off unfilled without its chest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"
#include "core/GameApplication.h"

namespace {

constexpr long long kClock = 1800000000;

std::vector<std::string> split(const std::string& text, const char* separator) {
    return GameApplication::componentSeparatedByString(text, separator);
}

// The first order's lines, as "orb id, count" pairs, from the row the script prints first
// ("1|1|1,ORB,COUNT-1,ORB,COUNT|...").
std::vector<std::pair<int, int>> firstOrderLines(const std::string& out) {
    std::vector<std::pair<int, int>> lines;
    const size_t at = out.find("\n1|1|");
    if (at == std::string::npos) return lines;
    const std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    const auto columns = split(row, "|");
    if (columns.size() < 3) return lines;
    for (const std::string& line : split(columns[2], "-")) {
        const auto fields = split(line, ",");
        if (fields.size() == 3) lines.emplace_back(std::stoi(fields[1]), std::stoi(fields[2]));
    }
    return lines;
}

// The last "player ..." line of a part of the output.
std::string lastPlayerLine(const std::string& part) {
    const size_t at = part.rfind("\nplayer level");
    return at == std::string::npos ? "" : part.substr(at + 1, part.find('\n', at + 1) - at - 1);
}

// The number after `key` in a player line ("coins 1150," gives 1150).
long long valueOf(const std::string& line, const std::string& key) {
    const size_t at = line.find(key + " ");
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 1));
}

// The player line after the gems' fill and after the cast-off differ by the chest the order
// holds: its experience, coins and gems or food.
bool paidChest(const std::string& part) {
    const size_t chestAt = part.find("== the cast-off");
    if (chestAt == std::string::npos) return false;
    const std::string before = lastPlayerLine(part.substr(0, chestAt));
    const std::string after = lastPlayerLine(part.substr(chestAt));
    // The chest text, printed by the script's query: "0,X;1,C;2,G" or "...;3,F".
    const size_t textAt = part.find("\n0,", chestAt);
    if (before.empty() || after.empty() || textAt == std::string::npos) return false;
    const std::string chest = part.substr(textAt + 1, part.find('\n', textAt + 1) - textAt - 1);
    const auto items = split(chest, ";");
    if (items.size() != 3) return false;
    const char* keys[] = {"experience", "coins", "gems", "food"};
    for (const std::string& item : items) {
        const auto fields = split(item, ",");
        const int type = std::stoi(fields[0]);
        if (type < 0 || type > 3) return false;
        if (valueOf(after, keys[type]) - valueOf(before, keys[type]) != std::stoll(fields[1])) return false;
    }
    return true;
}

TEST(ShipScript, OrbsAndGemsFillTheOrderTheFilledCastOffPaysTheChestAndTheNextOrderDocks) {
    HostOutput run =
        runHostScript("--clock " + std::to_string(kClock) + " --script " + hostScriptPath("ship.velk"));
    const std::string& out = run.out;
    EXPECT_EQ(run.status, 0) << out;
    const auto lines = firstOrderLines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    // The script's player owns the orbs of the first line and no other.
    EXPECT_NE(out.find("\n" + std::to_string(lines[0].first) + "|" + std::to_string(lines[0].second) + "\n"),
              std::string::npos)
        << out;

    const std::string a = std::to_string(lines[0].first), b = std::to_string(lines[1].first);
    const std::string values =
        "1," + a + "," + std::to_string(lines[0].second) + "-1," + b + "," + std::to_string(lines[1].second);
    const std::string docked = run.between("== the ship yard's order", "== a line filled with owned");
    EXPECT_NE(docked.find("1|1|" + values + "|1," + a + ",0-1," + b + ",0"), std::string::npos) << out;
    EXPECT_NE(docked.find("open ShipPanel"), std::string::npos) << out;
    EXPECT_NE(docked.find("Time Remaining : "), std::string::npos) << out;

    const std::string owned = run.between("== a line filled with owned", "== a line filled with gems");
    EXPECT_NE(owned.find("text=\"" + std::to_string(lines[0].second) + "/" + std::to_string(lines[0].second)),
              std::string::npos)
        << out;
    EXPECT_EQ(owned.find("open AlertView"), std::string::npos) << out;
    EXPECT_NE(owned.find("1," + a + "," + std::to_string(lines[0].second) + "-1," + b + ",0|1"),
              std::string::npos)
        << out;

    const std::string gems = run.between("== a line filled with gems", "== the cast-off");
    EXPECT_TRUE(::follows(gems, "open AlertView", "close AlertView")) << out;
    EXPECT_NE(gems.find(values + "|2"), std::string::npos) << out;

    const std::string chest = run.between("== the cast-off", "== the next order");
    EXPECT_NE(chest.find("close ShipPanel"), std::string::npos) << out;
    EXPECT_TRUE(paidChest(run.between("== a line filled with gems", "== the next order"))) << out;
    EXPECT_NE(chest.find("1|3"), std::string::npos) << out;
    EXPECT_NE(chest.find("2|0"), std::string::npos) << out;

    const std::string next = run.between("== the next order", "== an unfilled cast-off");
    EXPECT_NE(next.find("1|4"), std::string::npos) << out;
    EXPECT_NE(next.find("2|1"), std::string::npos) << out;
    EXPECT_NE(next.find("open ShipPanel"), std::string::npos) << out;

    const std::string unfilled = run.between("== an unfilled cast-off", "missing:");
    // The player line before and after: nothing paid.
    EXPECT_EQ(lastPlayerLine(chest), lastPlayerLine(unfilled)) << out;
    EXPECT_TRUE(::follows(unfilled, "open AlertView", "close ShipPanel")) << out;
    EXPECT_NE(unfilled.find("2|3"), std::string::npos) << out;
    // The docked order made the one behind it when the panel took it.
    EXPECT_NE(unfilled.find("3|0"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
