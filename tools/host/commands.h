// The host's script commands in one table: --help, the README's command table, the check a script
// goes through before it runs and the dispatch of each command all read it, so they cannot tell
// different stories. The rows, with their runs, are in host.cpp.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class Host;
using Words = std::vector<std::string>;
// Runs a command whose words its row has checked; false after the host has said why it failed.
using CommandRun = bool (*)(Host&, const Words&);

// What an argument must be. Each is checked before anything of a script runs, so that a typo on
// its last line stops the run before its first line has changed the player's data.
enum class ArgKind {
    Text,      // any word
    Number,    // a finite number (a tile, a window point's y)
    WindowX,   // a window point's x, followed by its y: the point must lie inside the window
    Seconds,   // a number of seconds, 0 or more
    Distance,  // a number above 0
    Index,     // a whole number from 0 (to `most`, when it is above 0)
    Whole,     // a whole number a setting holds
    Shift,     // +SECONDS or -SECONDS
    Choice,    // one of the words of `choices`, separated by '|'
    Png,       // a file name ending in .png
};

struct ArgInfo {
    ArgKind kind = ArgKind::Text;
    const char* what = "";  // as an error line names it: "number of seconds"
    const char* choices = "";
    long long most = 0;
};

struct CommandInfo {
    const char* name;
    const char* args;  // as a person writes them: "X Y [SECONDS]"
    int least;
    int most;                    // -1: any number more (the words are joined into one text)
    const char* does;            // one line
    const char* hint = nullptr;  // added to a "too many" error, where quoting is the usual fix
    std::vector<ArgInfo> kinds;  // of each argument in turn; those past the list are texts
    CommandRun run = nullptr;
};

// Every command, in the order --help and the README list them. A command with two forms (such as
// `settings KEY` and `settings KEY NUMBER`) has one row for each; a script's command runs the
// first row whose count and kinds of arguments it fits.
const std::vector<CommandInfo>& commandTable();
// The row a command's words fit, or null.
const CommandInfo* findCommand(const Words& words);
// Whether `name` is a command of the table.
bool isCommand(const std::string& name);
// What is wrong with a command's name, count or kinds of arguments, or empty when nothing is.
std::string checkCommand(const std::vector<std::string>& words);
// The command list of --help.
std::string commandHelp();
// The README's command table, in Markdown.
std::string commandMarkdown();

// A script read and checked before anything of it runs: its commands, or what is wrong with it,
// one "line N: ..." (in -e, "command N: ...") each: an unknown command, a wrong count or kind of
// arguments, a quote left open.
struct CheckedScript {
    std::vector<Command> commands;
    std::vector<std::string> errors;
};
// With a window, the points a command gives in numbers (tap, drag, pinch) must lie inside it.
CheckedScript checkScript(const std::string& text, bool commentsAnywhere = true,
                          const engine::Size* window = nullptr);
// What is wrong with the points of a tap, drag or pinch in that window, or empty.
std::string checkPoints(const std::vector<std::string>& words, const engine::Size& window);

}  // namespace host
