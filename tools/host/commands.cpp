/*
 * Checks script commands against the table that commandTable() returns, and prints that table as
 * help. checkScript has the text parsed into commands, then passes each one's words to
 * checkCommand and, when a window is given, to checkPoints. Both rely on findCommand, which picks
 * the first row whose argument count and kinds match, the same row Host::run executes. Only when
 * no row matches does checkCommand go over the rows of that name again, to word the error. No
 * state is kept between calls.
 */
#include "host/commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

std::string usageOf(const CommandInfo& c) {
    return std::string(c.name) + (*c.args ? std::string(" ") + c.args : std::string());
}

// A '|' inside a Markdown table's cell would end it.
std::string cell(std::string text) {
    // Stepping by 2 passes the backslash and the bar just written; a smaller step would find the
    // same bar again and never end.
    for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\|");
    return text;
}

}  // namespace

bool isCommand(const std::string& name) {
    const auto& table = commandTable();
    return std::any_of(table.begin(), table.end(), [&](const CommandInfo& c) { return name == c.name; });
}

namespace {

// `given` leaves out the command's own name, and a negative `most` sets no upper limit.
bool fits(const CommandInfo& c, int given) {
    return given >= c.least && (c.most < 0 || given <= c.most);
}

bool isNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end test refuses a number with something after it, such as "5s"; isfinite refuses "inf",
    // "nan" and values too large for a double, which strtod accepts.
    return end && *end == '\0' && std::isfinite(value);
}

bool isWhole(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would refuse a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE;
}

bool isChoice(const std::string& text, const std::string& choices) {
    std::istringstream in(choices);
    for (std::string word; std::getline(in, word, '|');)
        if (word == text) return true;
    return false;
}

// What a word of that kind must be, for an error line.
std::string rangeOf(const ArgInfo& a) {
    switch (a.kind) {
        case ArgKind::Text:
            return "a word";
        case ArgKind::Number:
        case ArgKind::WindowX:
            return "a number";
        case ArgKind::Seconds:
            return "a number, 0 or more";
        case ArgKind::Distance:
            return "a number above 0";
        case ArgKind::Index:
            return a.most > 0 ? "a whole number from 0 to " + std::to_string(a.most)
                              : "a whole number from 0";
        case ArgKind::Whole:
            return "a whole number";
        case ArgKind::Shift:
            return "+SECONDS or -SECONDS";
        case ArgKind::Choice: {
            std::string words = a.choices;
            // The search can restart from the front each time because " or " holds no bar: "0|1"
            // becomes "0 or 1".
            for (size_t at; (at = words.find('|')) != std::string::npos;)
                words.replace(at, 1, " or ");
            return words;
        }
        case ArgKind::Png:
            return "a file name ending in .png, as the snapshot is a PNG";
    }
    return "";
}

bool valid(const ArgInfo& a, const std::string& word) {
    double number = 0;
    long long whole = 0;
    switch (a.kind) {
        case ArgKind::Text:
            return true;
        case ArgKind::Number:
        case ArgKind::WindowX:
            return isNumber(word, number);
        case ArgKind::Seconds:
            return isNumber(word, number) && number >= 0;
        case ArgKind::Distance:
            return isNumber(word, number) && number > 0;
        case ArgKind::Index:
            return isWhole(word, whole) && whole >= 0 && (a.most <= 0 || whole <= a.most);
        // A setting holds an int.
        case ArgKind::Whole:
            // runSettings narrows the value to int, so 2147483648 has to be refused here.
            return isWhole(word, whole) && whole >= INT32_MIN && whole <= INT32_MAX;
        case ArgKind::Shift:
            // A sign alone is refused by its length, and "+-5" because what follows the first sign
            // reads as -5.
            return word.size() > 1 && (word[0] == '+' || word[0] == '-') &&
                   isNumber(word.substr(1), number) && number >= 0;
        case ArgKind::Choice:
            return isChoice(word, a.choices);
        case ArgKind::Png:
            return word.size() > 4 && word.compare(word.size() - 4, 4, ".png") == 0;
    }
    return false;
}

// Lives as long as the program, since kindAt hands out a reference to it for arguments past a
// row's list.
const ArgInfo kText{};

// `i` counts arguments from 0 while words[0] is the command's name, so callers pass the word's
// index less one.
const ArgInfo& kindAt(const CommandInfo& c, size_t i) {
    return i < c.kinds.size() ? c.kinds[i] : kText;
}

// The first argument of `words` that `c` refuses, as its error, or empty.
std::string checkKinds(const CommandInfo& c, const Words& words) {
    for (size_t i = 1; i < words.size(); ++i) {
        const ArgInfo& a = kindAt(c, i - 1);
        if (valid(a, words[i])) continue;
        return std::string(c.name) + ": bad " + (*a.what ? a.what : "argument") + " '" + words[i] + "' (" +
               rangeOf(a) + ")";
    }
    return "";
}

}  // namespace

// Row order decides between forms that both fit: "sql write ..." must meet its own row before the
// SELECT row, which takes any words. The pointer leads into the table and is not the caller's to
// free.
const CommandInfo* findCommand(const Words& words) {
    if (words.empty()) return nullptr;
    const int given = static_cast<int>(words.size()) - 1;
    for (const CommandInfo& c : commandTable())
        if (words[0] == c.name && fits(c, given) && checkKinds(c, words).empty()) return &c;
    return nullptr;
}

std::string checkCommand(const std::vector<std::string>& words) {
    // Past this line no row fits both count and kinds; the rest only chooses the most useful
    // error.
    if (words.empty() || findCommand(words)) return "";
    const std::string& name = words[0];
    const int given = static_cast<int>(words.size()) - 1;
    int least = -1, most = 0;
    const char* hint = nullptr;
    std::string firstKind;
    std::string choices;  // of every form that fits the count, where the refused word is a choice
    std::string refused;
    int choiceForms = 0;
    for (const CommandInfo& c : commandTable()) {
        if (name != c.name) continue;
        if (fits(c, given)) {
            const std::string why = checkKinds(c, words);
            if (firstKind.empty()) firstKind = why;
            for (size_t i = 1; i < words.size(); ++i)
                if (kindAt(c, i - 1).kind == ArgKind::Choice && !valid(kindAt(c, i - 1), words[i])) {
                    // For "key up" both rows fit the count and refuse the word, so this gathers
                    // "back|return" and the error reads "key: takes back or return, not 'up'".
                    choices += std::string(choices.empty() ? "" : "|") + kindAt(c, i - 1).choices;
                    refused = words[i];
                    ++choiceForms;
                    // One refused word per row is enough, which keeps choiceForms a count of
                    // forms.
                    break;
                }
            // Rows that fit the count stay out of the limits below, which serve only count errors.
            continue;
        }
        least = least < 0 ? c.least : std::min(least, c.least);
        // Once one form has no upper limit, -1 stays whatever the later rows say.
        most = c.most < 0 || most < 0 ? -1 : std::max(most, c.most);
        if (c.hint) hint = c.hint;
    }
    if (!firstKind.empty()) {
        // Two forms told apart by a word (key back, key return): the error names both.
        if (choiceForms > 1) {
            // ArgInfo only borrows the pointer, so `choices` must stay alive and unchanged until
            // rangeOf has returned.
            ArgInfo all{ArgKind::Choice, "", choices.c_str()};
            return name + ": takes " + rangeOf(all) + ", not '" + refused + "'";
        }
        return firstKind;
    }
    // `least` is still -1 only when no row has this name: a row fitting the count would have left
    // its error in firstKind.
    if (least < 0) return "unknown command '" + name + "' (velk-host --help lists them)";
    if (given < least)
        return name + ": needs " + std::to_string(least) + " argument(s), got " + std::to_string(given);
    return name + ": takes at most " + std::to_string(most) + " argument(s), got " + std::to_string(given) +
           (hint ? std::string(" (") + hint + ")" : std::string());
}

std::string commandHelp() {
    std::ostringstream o;
    o << "script commands (one a line, or separated by ';'; \"double quotes\" keep blanks in a word; '#' "
         "starts a "
         "comment; a script is checked whole, every argument included, before it runs):\n";
    for (const CommandInfo& c : commandTable()) {
        std::string usage = usageOf(c);
        o << "  " << usage;
        // Either way the description starts after 39 characters: 2 + 35 + 2 on the same line, or
        // 37 + 2 on a new one when the usage fills the column.
        if (usage.size() < 35)
            o << std::string(35 - usage.size(), ' ');
        else
            o << "\n" << std::string(37, ' ');
        o << "  " << c.does << "\n";
    }
    return o.str();
}

std::string commandMarkdown() {
    std::ostringstream o;
    o << "| command | does |\n| --- | --- |\n";
    for (const CommandInfo& c : commandTable()) {
        o << "| `" << cell(usageOf(c)) << "` | " << cell(c.does) << " |\n";
    }
    return o.str();
}

std::string checkPoints(const std::vector<std::string>& words, const engine::Size& window) {
    const CommandInfo* c = findCommand(words);
    // Words that fit no row are checkCommand's to report.
    if (!c) return "";
    const std::string& name = words[0];
    // A window point is an x argument followed by its y.
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (kindAt(*c, i - 1).kind != ArgKind::WindowX) continue;
        double px = 0, py = 0;
        // The results can be ignored, as findCommand has already accepted both words as numbers.
        isNumber(words[i], px);
        isNumber(words[i + 1], py);
        // The far edges are outside: in a window 480 wide, x 479 passes and 480 does not.
        if (px >= 0 && py >= 0 && px < window.width && py < window.height) continue;
        std::ostringstream o;
        o << name << ": the point (" << std::lround(px) << ", " << std::lround(py) << ") is outside the "
          << std::lround(window.width) << "x" << std::lround(window.height) << " window";
        return o.str();
    }
    return "";
}

CheckedScript checkScript(const std::string& text, bool commentsAnywhere, const engine::Size* window) {
    CheckedScript s;
    s.commands = parseScript(text, commentsAnywhere);
    for (const Command& c : s.commands) {
        if (c.quoteLeftOpen)
            s.errors.push_back(c.place + ": a quote is not closed (a text runs to its closing \")");
        std::string why = checkCommand(c.words);
        // Points are looked at only once the words pass, so a command gives at most one error
        // here, besides one for an open quote.
        if (why.empty() && window) why = checkPoints(c.words, *window);

        if (!why.empty()) s.errors.push_back(c.place + ": " + why);
    }
    // The commands come back even when there are errors, so a caller must look at `errors` before
    // running them, as runScript does.
    return s;
}

}  // namespace host
