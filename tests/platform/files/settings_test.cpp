/*
 * Checks engine::UserDefault, a store of typed keys kept in an XML file, largely by what is left
 * of it after a kill. killAndRelaunch drops the singletons without a flush, so a value read after
 * it must have come from the file. A pointer from getInstance belongs to the store that was
 * dropped, which is why the cases fetch it again after a relaunch. writeCount, flushCount and
 * FileUtils::writesOf tell how often the file was written or synced, while slurp shows its bytes.
 */
#include "engine/settings.h"

#include <cstdint>
#include <limits>

#include "engine/files.h"
#include "folders.h"

namespace {

using engine::UserDefault;
namespace fs = std::filesystem;

class SettingsTest : public FoldersTest {
  protected:
    // Where the store keeps its file by default. The path is built here independently and compared
    // with getFilePath in the first case.
    std::string file() const { return data_ + "UserDefault.xml"; }
};

// Holds what XML handling tends to change: outer spaces, non-ASCII letters, markup characters,
// both kinds of quotes, a tab, CR LF, which XML readers turn into a plain LF, and the byte 01,
// which XML 1.0 does not allow even as a character reference. It must come back byte for byte.
const std::string kAwkwardText = "  Ülkü <&> \"quoted\" 'x'\r\n\ttab \x01 end  ";

void storeOneOfEach(UserDefault* s) {
    s->setBoolForKey("IsShowGoalListButton", true);
    s->setIntegerForKey("KeyMahjongLevel", -12);
    s->setInt64ForKey("MargeLastTimePlay", int64_t(1) << 40);
    s->setFloatForKey("BgVolume", 0.1f);
    s->setDoubleForKey("Ratio", 1.0 / 3);
    s->setStringForKey("profileNameKey", kAwkwardText);
    s->setStringForKey("Blank", "   ");
    s->setStringForKey("", "an empty key is a key");
}

// Run both before and after a relaunch, so the same checks cover the values in memory and those
// read from the file. Float and double are compared exactly, because the stored text has to give
// back the very same number.
void expectOneOfEach(UserDefault* s) {
    EXPECT_TRUE(s->getBoolForKey("IsShowGoalListButton"));
    EXPECT_EQ(s->getIntegerForKey("KeyMahjongLevel"), -12);
    EXPECT_EQ(s->getInt64ForKey("MargeLastTimePlay"), int64_t(1) << 40);
    EXPECT_EQ(s->getFloatForKey("BgVolume"), 0.1f);
    EXPECT_EQ(s->getDoubleForKey("Ratio"), 1.0 / 3);
    EXPECT_EQ(s->getStringForKey("profileNameKey"), kAwkwardText);
    EXPECT_EQ(s->getStringForKey("Blank"), "   ");
    EXPECT_EQ(s->getStringForKey(""), "an empty key is a key");
    EXPECT_EQ(s->typeForKey("IsShowGoalListButton"), "bool");
    EXPECT_EQ(s->typeForKey("KeyMahjongLevel"), "int");
    EXPECT_EQ(s->typeForKey("MargeLastTimePlay"), "int64");
    EXPECT_EQ(s->typeForKey("BgVolume"), "float");
    EXPECT_EQ(s->typeForKey("Ratio"), "double");
    EXPECT_EQ(s->typeForKey("profileNameKey"), "string");
}

TEST_F(SettingsTest, ValuesSetWithoutAFlushSurviveAKill) {
    auto* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getFilePath(), file());
    storeOneOfEach(settings);
    // No flush has happened, so what survives the kill below was written by the setters
    // themselves.
    EXPECT_EQ(settings->flushCount(), 0);
    expectOneOfEach(settings);

    killAndRelaunch();
    settings = UserDefault::getInstance();
    expectOneOfEach(settings);
    // Keys come back sorted by byte value and not in the order they were set: the empty key is
    // first, and lower-case profileNameKey follows the capitals.
    EXPECT_EQ(settings->keys(),
              (std::vector<std::string>{"", "BgVolume", "Blank", "IsShowGoalListButton", "KeyMahjongLevel",
                                        "MargeLastTimePlay", "Ratio", "profileNameKey"}));

    // A removal is as durable as a set.
    settings->deleteValueForKey("Ratio");
    killAndRelaunch();
    // -1 is the default passed in. Getting it back shows that the key is gone, since the stored
    // value was a third.
    EXPECT_EQ(UserDefault::getInstance()->getDoubleForKey("Ratio", -1), -1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("KeyMahjongLevel"), -12);
}

TEST_F(SettingsTest, TheFileKeepsEachValueAsItsOwnKind) {
    auto* settings = UserDefault::getInstance();
    settings->setIntegerForKey("PiggyBankGems", 40);
    settings->setFloatForKey("EffectsVolume", 0.1f);
    settings->setBoolForKey("Promo CODE", false);
    // The element name carries the kind of the value, which is how typeForKey can still answer
    // after a relaunch.
    const std::string text = slurp(file());
    EXPECT_NE(text.find(R"(<int key="PiggyBankGems">40</int>)"), std::string::npos) << text;
    // Written with the digits a float needs. Widened to double first, 0.1f would print as about
    // 0.10000000149.
    EXPECT_NE(text.find(R"(<float key="EffectsVolume">0.1</float>)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<bool key="Promo CODE">false</bool>)"), std::string::npos) << text;
    EXPECT_EQ(namesIn(data_), std::vector<std::string>{"UserDefault.xml"});
}

TEST_F(SettingsTest, AKeyOrTextWithANulByteIsRefusedNotCut) {
    auto* settings = UserDefault::getInstance();
    settings->setStringForKey("profileNameKey", "Ember");
    // The length of 6 keeps the NUL and the three letters after it in the string. Cutting at the
    // NUL would have stored "Em"; the refusal leaves the earlier "Ember" in place.
    settings->setStringForKey("profileNameKey", std::string("Em\0ber", 6));
    settings->setIntegerForKey(std::string("Piggy\0Bank", 10), 4);
    EXPECT_EQ(settings->getStringForKey("profileNameKey"), "Ember");
    // The name a key cut at its NUL would have been stored under.
    EXPECT_EQ(settings->typeForKey("Piggy"), "");
    EXPECT_EQ(settings->keys(), std::vector<std::string>{"profileNameKey"});
    EXPECT_EQ(engine::Log::count("a key or text with a NUL byte cannot be kept"), 2u);
    killAndRelaunch();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("profileNameKey"), "Ember");
}

TEST_F(SettingsTest, FlushWritesAndIsCounted) {
    auto* settings = UserDefault::getInstance();
    // Nothing has been set yet, and a flush still creates the file.
    settings->flush();
    EXPECT_TRUE(fs::exists(file()));
    settings->setIntegerForKey("KeyMahjongHintsCount", 3);
    settings->flush();
    EXPECT_EQ(settings->flushCount(), 2);
    settings->reload();
    // Reading the file again does not reset the count.
    EXPECT_EQ(settings->flushCount(), 2);
    EXPECT_EQ(settings->getIntegerForKey("KeyMahjongHintsCount"), 3);
}

TEST_F(SettingsTest, ABatchStoresAllItsKeysWithOneWriteThatAKillKeeps) {
    auto* settings = UserDefault::getInstance();
    settings->setIntegerForKey("KeyMahjongHintsCount", 3);
    // Taken after the setter above has done its own write, so the difference measured below
    // belongs to the batch.
    const int writes = settings->writeCount();
    UserDefault::Batch batch;
    batch.setInteger("PiggyBankGems", 40);
    batch.setString("profileNameKey", kAwkwardText);
    batch.setBool("IsShowGoalListButton", true);
    batch.setInt64("MargeLastTimePlay", int64_t(1) << 40);
    batch.remove("KeyMahjongHintsCount");
    batch.setInteger("PiggyBankGems", 41);  // the later change wins
    batch.setString(std::string("Piggy\0Bank", 10), "refused alone");
    // The entry with the NUL is left out by itself; the rest of the batch goes through in a single
    // write. Without a second argument, apply writes but does not sync, so flushCount stays at 0.
    settings->apply(batch);
    EXPECT_EQ(settings->writeCount(), writes + 1);
    EXPECT_EQ(settings->flushCount(), 0);
    EXPECT_EQ(engine::Log::count("a key or text with a NUL byte cannot be kept"), 1u);

    killAndRelaunch();
    settings = UserDefault::getInstance();
    EXPECT_EQ(settings->keys(), (std::vector<std::string>{"IsShowGoalListButton", "MargeLastTimePlay",
                                                          "PiggyBankGems", "profileNameKey"}));
    EXPECT_EQ(settings->getIntegerForKey("PiggyBankGems"), 41);
    EXPECT_EQ(settings->getStringForKey("profileNameKey"), kAwkwardText);
    EXPECT_EQ(settings->typeForKey("MargeLastTimePlay"), "int64");

    // Nothing new, nothing written; a flushed batch writes once and waits for the disk.
    const int before = settings->writeCount();
    UserDefault::Batch same;
    // This value equals the stored one, and the key removed next is already gone, so the batch
    // changes nothing.
    same.setInteger("PiggyBankGems", 41);
    same.remove("KeyMahjongHintsCount");
    settings->apply(same);
    EXPECT_EQ(settings->writeCount(), before);
    // The batch is empty, but true asks for a flush, and that is enough to cause one write and one
    // sync.
    settings->apply(UserDefault::Batch(), true);
    EXPECT_EQ(settings->writeCount(), before + 1);
    EXPECT_EQ(settings->flushCount(), 1);
}

// Held writes: readers see every change at once, the file keeps what it had until the last hold
// ends, then one write stores all of it, synced once when any held write asked for a sync.
TEST_F(SettingsTest, HeldWritesReachTheFileWithOneWriteWhenTheLastHoldEnds) {
    auto* settings = UserDefault::getInstance();
    settings->setIntegerForKey("KeyMahjongHintsCount", 3);
    const int writes = settings->writeCount();
    // Counted in FileUtils as well, so a write that the store did not count itself would show up.
    const int64_t fileWrites = engine::FileUtils::writesOf("UserDefault.xml");
    {
        // A hold lasts as long as its object, so the braces set where it ends. Holds nest: when
        // inner goes, outer is still open and nothing is written yet, as the unchanged writeCount
        // below shows.
        const UserDefault::HeldWrites outer;
        {
            const UserDefault::HeldWrites inner;
            storeOneOfEach(settings);
            settings->deleteValueForKey("KeyMahjongHintsCount");
            // This flush and the true passed to apply below both ask for a sync. Neither happens
            // during the hold, and together they become one, so flushCount goes from 0 to 1.
            settings->flush();
        }
        UserDefault::Batch batch;
        batch.setInteger("PiggyBankGems", 40);
        settings->apply(batch, true);
        expectOneOfEach(settings);
        EXPECT_EQ(settings->writeCount(), writes);
        EXPECT_EQ(settings->flushCount(), 0);
        // What a killed process would leave: the file as it was.
        const std::string stored = engine::FileUtils::getInstance()->getStringFromFile(file());
        // The deleted key is still in the file and the new one is not there yet, although the
        // getters already show the changes.
        EXPECT_NE(stored.find("KeyMahjongHintsCount"), std::string::npos);
        EXPECT_EQ(stored.find("PiggyBankGems"), std::string::npos);
    }
    EXPECT_EQ(settings->writeCount(), writes + 1);
    EXPECT_EQ(engine::FileUtils::writesOf("UserDefault.xml"), fileWrites + 1);
    EXPECT_EQ(settings->flushCount(), 1);

    killAndRelaunch();
    settings = UserDefault::getInstance();
    expectOneOfEach(settings);
    EXPECT_EQ(settings->getIntegerForKey("PiggyBankGems"), 40);
}

TEST_F(SettingsTest, MissingKeysGiveTheDefault) {
    auto* settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("none"));
    EXPECT_TRUE(settings->getBoolForKey("none", true));
    EXPECT_EQ(settings->getIntegerForKey("none"), 0);
    EXPECT_EQ(settings->getIntegerForKey("none", 7), 7);
    EXPECT_EQ(settings->getInt64ForKey("none", -5), -5);
    EXPECT_EQ(settings->getFloatForKey("BgVolume"), 0.0f);
    EXPECT_EQ(settings->getDoubleForKey("none", 2.5), 2.5);
    EXPECT_EQ(settings->getStringForKey("none"), "");
    EXPECT_EQ(settings->getStringForKey("none", "dflt"), "dflt");
    EXPECT_TRUE(settings->valueForKey("none").isNull());
    EXPECT_EQ(settings->typeForKey("none"), "");
    // Passing a default does not store it: after all the reads above there is still no key.
    EXPECT_TRUE(settings->keys().empty());
    EXPECT_FALSE(fs::exists(file())) << "reading alone writes nothing";
}

TEST_F(SettingsTest, AKeyOfAnotherKindIsConverted) {
    auto* s = UserDefault::getInstance();
    s->setIntegerForKey("int", 3);
    s->setFloatForKey("float", 2.75f);
    s->setDoubleForKey("huge", 1e300);
    s->setInt64ForKey("big", int64_t(5) << 40);
    s->setBoolForKey("bool", true);
    s->setStringForKey("twelve", "12");
    s->setStringForKey("half", " 0.5 ");
    s->setStringForKey("word", "abc");
    s->setStringForKey("no", "false");

    EXPECT_EQ(s->getFloatForKey("int"), 3.0f);
    EXPECT_EQ(s->getStringForKey("int"), "3");
    EXPECT_TRUE(s->getBoolForKey("int"));
    // 2.75 is cut to 2 and not rounded to 3.
    EXPECT_EQ(s->getIntegerForKey("float"), 2);
    EXPECT_EQ(s->getStringForKey("float"), "2.75");
    // Numbers beyond the int range clamp to its maximum. A plain cast of 1e300 to int would be
    // undefined behaviour in C++.
    EXPECT_EQ(s->getIntegerForKey("huge"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->getIntegerForKey("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->getIntegerForKey("bool"), 1);
    EXPECT_EQ(s->getStringForKey("bool"), "true");
    EXPECT_EQ(s->getIntegerForKey("twelve"), 12);
    // Spaces around a number in a text are accepted.
    EXPECT_EQ(s->getDoubleForKey("half"), 0.5);
    EXPECT_EQ(s->getIntegerForKey("half"), 0);
    // Text that is not a number gives the caller's default, here 9 and 1.5, whereas asInt on a
    // Value holding "abc" gives 0. The text "false" does convert to a bool, so its default of true
    // is not used.
    EXPECT_EQ(s->getIntegerForKey("word", 9), 9);
    EXPECT_EQ(s->getFloatForKey("word", 1.5f), 1.5f);
    EXPECT_TRUE(s->getBoolForKey("word", true));
    EXPECT_FALSE(s->getBoolForKey("no", true));

    // Setting a key as another kind replaces its kind too.
    s->setStringForKey("int", "now text");
    killAndRelaunch();
    EXPECT_EQ(UserDefault::getInstance()->typeForKey("int"), "string");
}

TEST_F(SettingsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The closing tag of the root is missing, so the file cannot be parsed as a whole, and even
    // the complete Level entry is not rescued.
    put(file(), "<userDefault><int key=\"Level\">4</int>");  // cut short
    auto* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getIntegerForKey("Level", -1), -1);
    EXPECT_TRUE(logged("is unreadable"));
    EXPECT_EQ(slurp(file() + ".corrupt"), "<userDefault><int key=\"Level\">4</int>");
    // The bad file was moved aside and not copied, so its old path is free until the next write.
    EXPECT_FALSE(fs::exists(file()));

    settings->setIntegerForKey("Level", 5);
    killAndRelaunch();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("Level"), 5);

    // A second bad file does not take the place of the first one kept aside.
    put(file(), "garbage");
    // put changed the file without the store knowing, so it takes a reload to have it read. The
    // name ending in .corrupt is taken by now, and the second file gets .corrupt.2.
    UserDefault::getInstance()->reload();
    EXPECT_EQ(slurp(file() + ".corrupt"), "<userDefault><int key=\"Level\">4</int>");
    EXPECT_EQ(slurp(file() + ".corrupt.2"), "garbage");
    EXPECT_TRUE(UserDefault::getInstance()->keys().empty());
}

TEST_F(SettingsTest, ADamagedEntryIsDroppedAndTheRestKept) {
    // Four of the six entries are bad, each in its own way: "lots" is not a number, 99999999999
    // does not fit an int, colour is not a known kind, and one string has no key. The number that
    // is too large is dropped here, not clamped as it is when a getter converts a stored value.
    const std::string damaged = R"(<userDefault>
  <int key="Level">4</int>
  <int key="Gems">lots</int>
  <int key="TooBig">99999999999</int>
  <colour key="Sky">blue</colour>
  <string>no key</string>
  <string key="Name">Ada</string>
</userDefault>)";
    put(file(), damaged);
    auto* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->keys(), (std::vector<std::string>{"Level", "Name"}));
    EXPECT_TRUE(logged("dropped an unreadable entry <int key=\"Gems\">"));
    EXPECT_EQ(engine::Log::count("dropped an unreadable entry"), 4u);
    // The copy kept aside is the whole file as it was, so the dropped entries can still be found
    // there.
    EXPECT_EQ(slurp(file() + ".corrupt"), damaged);

    // What could be read is stored again at once, so a kill now loses nothing more.
    killAndRelaunch();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("Level"), 4);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("Name"), "Ada");
}

TEST_F(SettingsTest, ThePathCanBeChangedAndTheFileReadAgain) {
    auto* settings = UserDefault::getInstance();
    // The setter writes to the default file at once, so 100 can still be read after the path has
    // gone elsewhere and come back.
    settings->setIntegerForKey("InAppPack2TimeKey", 100);

    const std::string other = data_ + "other/Settings.xml";
    put(other, R"(<userDefault><string key="InAppCollection">1,2</string></userDefault>)");
    settings->setFilePath(other);
    // Changing the path loads the new file in place of the old values; the two sets of keys are
    // not merged.
    EXPECT_EQ(settings->keys(), std::vector<std::string>{"InAppCollection"});

    // A change made to the file behind the store's back is seen after a reload.
    put(other, R"(<userDefault><int key="Daily_Task_Event_Start_Time">77</int></userDefault>)");
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("Daily_Task_Event_Start_Time"), 77);
    // A reload replaces what was in memory, so a key that is no longer in the file is gone and
    // gives the default.
    EXPECT_EQ(settings->getStringForKey("InAppCollection"), "");

    settings->setFilePath(file());
    EXPECT_EQ(settings->getIntegerForKey("InAppPack2TimeKey"), 100);
}

}  // namespace
