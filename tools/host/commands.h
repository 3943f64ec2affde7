// The host's script commands in one table: --help, the README's command table and the check a
// script goes through before it runs all read it, so they cannot tell different stories.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace host {

struct CommandInfo {
    const char* name;
    const char* args;  // as a person writes them: "X Y [SECONDS]"
    int least;
    int most;                    // -1: any number more (the words are joined into one text)
    const char* does;            // one line
    const char* hint = nullptr;  // added to a "too many" error, where quoting is the usual fix
};

// Every command, in the order --help and the README list them. A command with two forms (such as
// `settings KEY` and `settings KEY NUMBER`) has one row for each.
const std::vector<CommandInfo>& commandTable();
// Whether `name` is a command of the table.
bool isCommand(const std::string& name);
// What is wrong with a command's name or count of arguments, or empty when nothing is.
std::string checkCommand(const std::vector<std::string>& words);
// The command list of --help.
std::string commandHelp();
// The README's command table, in Markdown.
std::string commandMarkdown();

// A script read and checked before anything of it runs: its commands, or what is wrong with it,
// one "line N: ..." (in -e, "command N: ...") each: an unknown command, a wrong count of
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
