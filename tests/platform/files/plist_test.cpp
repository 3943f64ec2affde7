/*
 * Checks how property list XML becomes a tree of engine::Value, how a Value converts between
 * kinds, and what remains of damaged input. Lists are read from files under the fixture's asset
 * folder or from bytes in memory, and the same bytes must give the same tree either way. The
 * readers answer a failure with an empty map or vector, so the cases look in the log for the
 * reason.
 */
#include "engine/plist.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "folders.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class PlistTest : public FoldersTest {};

// Blank holds two spaces and Empty none, so trimming would show. -9000000000 does not fit in 32
// bits, so a reader limited to int would show too.
const char* kLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>English</key>
    <dict>
        <key>Play</key><string>Play</string>
        <key>Blank</key><string>  </string>
        <key>Empty</key><string/>
        <key>Escaped</key><string>Fish &amp; Chips &lt;3</string>
    </dict>
    <key>Deutsch</key>
    <dict>
        <key>Play</key><string>Spielen</string>
    </dict>
    <key>Numbers</key>
    <array>
        <integer>12</integer>
        <integer>-9000000000</integer>
        <real>1.5</real>
        <true/>
        <false/>
        <date>2020-01-02T03:04:05Z</date>
        <data>AAEC</data>
        <array><string>inner</string></array>
    </array>
</dict>
</plist>
)";

TEST_F(PlistTest, ReadsNestedDictionariesArraysAndScalars) {
    put(assets_ + "Localization/language.plist", kLanguages);
    ValueMap root = engine::getValueMapFromFile("Localization/language.plist");

    ASSERT_EQ(root.size(), 3u);
    // The nested map is const, so it is read with at, which throws on a missing key, whereas []
    // would add one.
    const ValueMap& english = root["English"].asValueMap();
    EXPECT_EQ(english.at("Play").asString(), "Play");
    EXPECT_EQ(english.at("Blank").asString(), "  ");
    EXPECT_EQ(english.at("Empty").asString(), "");
    EXPECT_EQ(english.at("Escaped").asString(), "Fish & Chips <3");
    EXPECT_EQ(root["Deutsch"].asValueMap().at("Play").asString(), "Spielen");

    const ValueVector& numbers = root["Numbers"].asValueVector();
    ASSERT_EQ(numbers.size(), 8u);
    EXPECT_EQ(numbers[0], Value(12));
    EXPECT_EQ(numbers[1].asInt64(), -9000000000);
    EXPECT_EQ(numbers[2], Value(1.5));
    EXPECT_EQ(numbers[3], Value(true));
    EXPECT_EQ(numbers[4], Value(false));
    // Dates and data stay as the text written in the list; the data is not decoded from base64.
    EXPECT_EQ(numbers[5], Value("2020-01-02T03:04:05Z"));
    EXPECT_EQ(numbers[6], Value("AAEC"));
    EXPECT_EQ(numbers[7].asValueVector().at(0).asString(), "inner");
    // Every value reads as text, as the language table reads them.
    EXPECT_EQ(numbers[0].asString(), "12");
    EXPECT_EQ(numbers[2].asString(), "1.5");
    EXPECT_EQ(numbers[3].asString(), "true");

    // The same bytes from memory, and an array root through its own reader.
    EXPECT_EQ(engine::getValueMapFromData(kLanguages, std::strlen(kLanguages)), root);
    // A list without the XML header and DOCTYPE is accepted too.
    put(assets_ + "list.plist", "<plist><array><string>a</string><integer>2</integer></array></plist>");
    EXPECT_EQ(engine::getValueVectorFromFile("list.plist"), (ValueVector{Value("a"), Value(2)}));
}

TEST_F(PlistTest, ValuesConvertBetweenKinds) {
    // 2 to the 40th is 1099511627776. asInt must clamp it to the largest int; keeping the low 32
    // bits would give 0.
    const int64_t big = int64_t(1) << 40;
    // Text converts by its leading number, with spaces before it skipped and the rest ignored: " 7
    // apples" gives 7 and "-3e2" gives -300. Text without a number gives 0 but is still true as a
    // flag, unless it is empty or "false". Fractions are cut toward zero, so -2.75 becomes -2. A
    // null value and a map read as empty text, zero and false.
    struct Case {
        Value value;
        std::string text;
        int integer;
        double real;
        bool flag;
    } cases[] = {
        {Value("12"), "12", 12, 12, true},
        {Value(" 7 apples"), " 7 apples", 7, 7, true},
        {Value("2.9"), "2.9", 2, 2.9, true},
        {Value("-3e2"), "-3e2", -300, -300, true},
        {Value("abc"), "abc", 0, 0, true},
        {Value("0"), "0", 0, 0, false},
        {Value("false"), "false", 0, 0, false},
        {Value(""), "", 0, 0, false},
        {Value(3), "3", 3, 3, true},
        {Value(big), "1099511627776", std::numeric_limits<int>::max(), double(big), true},
        {Value(-2.75), "-2.75", -2, -2.75, true},
        {Value(1e30), "1e+30", std::numeric_limits<int>::max(), 1e30, true},
        {Value(0.0), "0", 0, 0, false},
        {Value(true), "true", 1, 1, true},
        {Value(), "", 0, 0, false},
        {Value(ValueMap{{"a", Value(1)}}), "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.asString(), c.text);
        EXPECT_EQ(c.value.asInt(), c.integer);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.real);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.real));
        EXPECT_EQ(c.value.asBool(), c.flag);
    }
    // Asking for a container the value does not hold gives an empty one, not an error.
    EXPECT_TRUE(Value("x").asValueMap().empty());
    EXPECT_TRUE(Value(1).asValueVector().empty());
}

TEST_F(PlistTest, CopiesAreIndependent) {
    Value inner(ValueMap{{"k", Value("v")}});
    Value outer(ValueVector{inner, Value(2)});
    Value copy = outer;
    // outer is replaced after the copy was taken, so the nested map found through moved below
    // cannot be shared with outer.
    outer = Value("replaced");
    Value moved = std::move(copy);
    // C++ promises little about a moved-from object in general; Value goes further and leaves the
    // source null.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueVector().at(0).asValueMap().at("k").asString(), "v");
    EXPECT_EQ(outer.asString(), "replaced");
}

TEST_F(PlistTest, ABrokenOrMissingListGivesNothing) {
    // An empty file cannot be parsed, while a plist element with nothing in it parses and is
    // reported as empty. An array root is well formed but of the wrong kind for a map.
    struct Case {
        const char* content;
        const char* logLine;
    } cases[] = {
        {"<plist><dict><key>a</key><string>b</string>", "cannot parse"},
        {"not xml at all", "cannot parse"},
        {"", "cannot parse"},
        {"<plist></plist>", "is empty"},
        {"<plist><array><string>a</string></array></plist>", "does not hold a dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The first three rows expect the same log line, so without this a line from an earlier
        // row would satisfy the check.
        engine::Log::clear();
        put(assets_ + "Plist/config.plist", c.content);
        EXPECT_TRUE(engine::getValueMapFromFile("Plist/config.plist").empty());
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(engine::getValueMapFromData(c.content, std::strlen(c.content)).empty());
    }
    engine::Log::clear();
    EXPECT_TRUE(engine::getValueMapFromFile("Plist/none.plist").empty());
    EXPECT_TRUE(logged("plist: no file Plist/none.plist"));
    EXPECT_TRUE(engine::getValueVectorFromFile("Plist/none.plist").empty());
}

TEST_F(PlistTest, DamageInsideAListCostsOnlyTheDamagedEntries) {
    // Lonely is followed by another key, so it is dropped, and so is the string that has no key
    // before it. Odd and Count do have keys and stay in the map, with null for the unknown element
    // and 0 for "twelve".
    const char* content = R"(<plist><dict>
        <key>Lonely</key>
        <key>Good</key><string>kept</string>
        <string>no key</string>
        <key>Odd</key><color>red</color>
        <key>Count</key><integer>twelve</integer>
        <key>Last</key><true/>
    </dict></plist>)";
    ValueMap root = engine::getValueMapFromData(content, std::strlen(content));
    EXPECT_EQ(
        root,
        (ValueMap{{"Count", Value(0)}, {"Good", Value("kept")}, {"Last", Value(true)}, {"Odd", Value()}}));
    EXPECT_TRUE(logged("key without a value"));
    EXPECT_TRUE(logged("value without a key"));
    EXPECT_TRUE(logged("unknown element <color>"));
    EXPECT_TRUE(logged("bad integer"));
}

TEST_F(PlistTest, AHostileDepthDoesNotExhaustTheStack) {
    std::string deep = "<plist>";
    // A reader that recursed without a limit would need a nested call for each of these arrays.
    // The closing tags match, so depth is the one thing wrong with the text.
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</plist>";
    put(assets_ + "deep.plist", deep);
    // The outermost array still comes back with its one child; the nesting is cut further in.
    EXPECT_EQ(engine::getValueVectorFromFile("deep.plist").size(), 1u);
    EXPECT_TRUE(logged("nested too deeply"));
}

}  // namespace
