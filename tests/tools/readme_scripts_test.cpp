// Every script under tools/host runs as the README's table of scripts shows it, options included,
// on the host's own temporary folder: a person who copies a line sees what its test sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = sourceRoot();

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

struct RowRun {
    std::string cmd;
    std::string out;
    int status = -1;
};

// Starts the row's line from the top of the tree, as the README's lines are written.
FILE* startRow(const ScriptRow& row, std::string& cmd) {
    cmd = "cd '" + kRoot.string() + "' && " + VELK_HOST_BIN + " " + row.options +
          (row.options.empty() ? "" : " ") + "--script tools/host/" + row.script + " 2>&1";
    return popen(cmd.c_str(), "r");
}

void finishRow(FILE* p, RowRun& run) {
    if (!p) return;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        run.out.append(buf.data(), n);
    run.status = pclose(p);
}

// What may differ between two runs of one line, put aside before they are compared:
// - the name of the host's temporary folder;
// - the order of the lines of each start, from the first image or data-load line to the island's
//   scene: the data load logs from its worker thread while the loading scene's image chain logs from
//   the engine thread, so the two interleave as the threads run (the lines themselves must match);
// - the loading scene's readiness lines ("this->dataLoaded ..."), which say how far the worker had
//   come when an image arrived.
// Everything else, times included (they run on the virtual clock), must come out the same.
// Every path of a host's temporary folder (".../velk-data-XXXXXX/", the path from its first '/'
// after a blank, a quote or a line's start) read as "{data}/".
std::string withoutFolderNames(const std::string& out) {
    static const std::string mark = "/velk-data-";
    std::string result;
    size_t from = 0;
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        size_t end = at + mark.size();
        size_t n = 0;
        while (n < 6 && end + n < out.size() && std::isalnum(static_cast<unsigned char>(out[end + n])))
            ++n;
        if (n != 6) continue;
        end += 6;
        if (end < out.size() && out[end] == '/') ++end;
        size_t begin = at;
        while (begin > from && std::strchr(" \n'\"", out[begin - 1]) == nullptr)
            --begin;
        begin = out.find('/', begin);
        result.append(out, from, begin - from);
        result += "{data}/";
        from = end;
        at = end - 1;
    }
    result.append(out, from, std::string::npos);
    return result;
}

std::vector<std::string> comparableLines(const std::string& out) {
    std::istringstream in(withoutFolderNames(out));
    std::vector<std::string> lines;
    std::vector<std::string> start;
    bool inStart = false;
    for (std::string line; std::getline(in, line);) {
        const bool opensStart = line == "load: start" || line.rfind("this->imageIndex 1 cacheImage", 0) == 0;
        if (!inStart && opensStart) inStart = true;
        if (!inStart) {
            lines.push_back(line);
            continue;
        }
        if (line.rfind("scene ", 0) == 0) {
            std::sort(start.begin(), start.end());
            lines.insert(lines.end(), start.begin(), start.end());
            start.clear();
            inStart = false;
            lines.push_back(line);
            continue;
        }
        const bool readiness = line.rfind("this->dataLoaded", 0) == 0 ||
                               line.rfind("this->imageLoaded", 0) == 0 ||
                               line.rfind("this->isAnimationComplete", 0) == 0;
        if (!readiness) start.push_back(line);
    }
    std::sort(start.begin(), start.end());
    lines.insert(lines.end(), start.begin(), start.end());
    return lines;
}

TEST_P(ReadmeScript, RunsAsTheReadmeShowsIt) {
    RowRun run;
    finishRow(startRow(GetParam(), run.cmd), run);
    EXPECT_EQ(run.status, 0) << run.cmd << "\n" << run.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.rfind("error:", 0), 0u) << line << "\n" << run.out;
}

// One seed, one run: the same line played twice prints the same, byte for byte.
TEST_P(ReadmeScript, PrintsTheSameTwiceWithTheSameOptions) {
    RowRun first;
    RowRun second;
    FILE* a = startRow(GetParam(), first.cmd);
    FILE* b = startRow(GetParam(), second.cmd);
    finishRow(a, first);
    finishRow(b, second);
    ASSERT_EQ(first.status, 0) << first.cmd << "\n" << first.out;
    ASSERT_EQ(second.status, 0) << second.cmd << "\n" << second.out;
    const std::vector<std::string> one = comparableLines(first.out);
    const std::vector<std::string> two = comparableLines(second.out);
    if (one == two) return;
    // The first line that differs, with its number among the compared lines, says where the runs parted.
    const size_t common = std::min(one.size(), two.size());
    size_t n = 0;
    while (n < common && one[n] == two[n])
        ++n;
    ADD_FAILURE() << first.cmd << "\ncompared line " << n + 1
                  << " differs:\n  first:  " << (n < one.size() ? one[n] : "(end)")
                  << "\n  second: " << (n < two.size() ? two[n] : "(end)");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReadmeScript, testing::ValuesIn(readmeRows()), nameOf);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReadmeScript);

}  // namespace
