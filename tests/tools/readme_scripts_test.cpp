// Every script under tools/host runs as the README's table of scripts shows it, options included,
// on the host's own temporary folder: a person who copies a line sees what its test sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct ScriptRow {
    std::string script;   // "dragon.velk"
    std::string options;  // "--clock 1800000000", or empty
};

// The rows of the README's script tables: "| `NAME.velk` | what it shows | `OPTIONS` |".
std::vector<ScriptRow> readmeRows() {
    std::vector<ScriptRow> rows;
    std::ifstream in(kRoot / "README.md");
    for (std::string line; std::getline(in, line);) {
        const std::string start = "| `";
        if (line.compare(0, start.size(), start) != 0 || line.back() != '|') continue;
        const size_t nameEnd = line.find("` |", start.size());
        if (nameEnd == std::string::npos) continue;
        const std::string name = line.substr(start.size(), nameEnd - start.size());
        const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
        if (!plain || name.size() <= 5 || name.compare(name.size() - 5, 5, ".velk") != 0) continue;
        // The last cell holds the options, in backquotes, or nothing.
        const size_t cellStart = line.rfind('|', line.size() - 2);
        if (cellStart == std::string::npos || cellStart <= nameEnd) continue;
        std::string cell = line.substr(cellStart + 1, line.size() - 2 - cellStart);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        const bool quoted = cell.size() >= 2 && cell.front() == '`' && cell.back() == '`';
        rows.push_back({name, quoted ? cell.substr(1, cell.size() - 2) : ""});
    }
    return rows;
}

void PrintTo(const ScriptRow& row, std::ostream* os) {
    *os << row.script << (row.options.empty() ? "" : " ") << row.options;
}

std::string nameOf(const testing::TestParamInfo<ScriptRow>& info) {
    std::string name = info.param.script.substr(0, info.param.script.size() - 5);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST(ReadmeScripts, TheTableListsEveryScriptOnce) {
    std::multiset<std::string> listed;
    for (const ScriptRow& r : readmeRows())
        listed.insert(r.script);
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(kRoot / "tools/host"))
        if (entry.path().extension() == ".velk") present.insert(entry.path().filename().string());
    for (const std::string& script : present)
        EXPECT_EQ(listed.count(script), 1u)
            << script << " should have one row in the README's table of scripts";
    for (const std::string& script : listed)
        EXPECT_TRUE(present.count(script)) << "the README lists " << script << ", which is not in tools/host";
}

class ReadmeScript : public testing::TestWithParam<ScriptRow> {};

TEST_P(ReadmeScript, RunsAsTheReadmeShowsIt) {
    const ScriptRow& row = GetParam();
    // From the top of the tree, as the README's lines are written.
    const std::string cmd = "cd '" + kRoot.string() + "' && " + VELK_HOST_BIN + " " + row.options +
                            (row.options.empty() ? "" : " ") + "--script tools/host/" + row.script + " 2>&1";
    std::string out;
    int status = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        status = pclose(p);
    }
    EXPECT_EQ(status, 0) << cmd << "\n" << out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.rfind("error:", 0), 0u) << line << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReadmeScript, testing::ValuesIn(readmeRows()), nameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReadmeScript);

}  // namespace
