#include <thread>

#include "java_fixture.h"

using java::Bridge;
using java::Call;

namespace {
// JNI descriptors list the argument types in brackets and then the return type: here three texts
// and an int, returning nothing.
constexpr char kLogEvent[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr char kGetText[] = "()Ljava/lang/String;";
constexpr char kRemoteValue[] = "(Ljava/lang/String;)Ljava/lang/String;";
}  // namespace

using BridgeTest = JavaTest;

TEST_F(BridgeTest, RecordsEveryCallWithItsThreadArgumentsAndAnswer) {
    std::vector<std::string> heard;
    // The listener also runs for the worker's call, so the list is read after the worker has been
    // joined.
    Bridge::setListener([&](const Call& c) { heard.push_back(c.toText()); });
    Bridge::answer(java::kApplicationManager, "getDeviceUDID", "dev-1");

    java::callStaticVoidMethod(java::kFirebaseManager, "logAnalyticEvent", kLogEvent, "level_up",
                               std::string("t1"), "t2", 7);
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getDeviceUDID", kGetText), "dev-1");
    std::thread::id workerId;
    std::thread worker([&] {
        // Written on the worker and read after the join, which makes the plain variable
        // sufficient.
        workerId = std::this_thread::get_id();
        java::callStaticVoidMethod(java::kInAppPurchase, "initInApp", "(Ljava/lang/String;)V", "KEY");
    });
    worker.join();

    auto calls = Bridge::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].onEngineThread);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].cls, java::kFirebaseManager);
    EXPECT_EQ(calls[0].method, "logAnalyticEvent");
    EXPECT_EQ(calls[0].descriptor, kLogEvent);
    // Literals, a std::string and an int may be mixed in one call; the record keeps them as text.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"level_up", "t1", "t2", "7"}));
    EXPECT_EQ(calls[0].answer, "");
    EXPECT_EQ(calls[0].outcome, Call::Outcome::Done);
    EXPECT_EQ(calls[1].answer, "dev-1");
    EXPECT_FALSE(calls[2].onEngineThread);
    EXPECT_EQ(calls[2].thread, workerId);

    // The readable form drops the package from the class name and adds an arrow when there is an
    // answer. The argument of initInApp is shown by its length, so "KEY" does not appear in the
    // text.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "engine FirebaseManager.logAnalyticEvent(\"level_up\", \"t1\", \"t2\", 7)",
                         "engine ApplicationManager.getDeviceUDID() -> \"dev-1\"",
                         "worker InAppPurchase.initInApp(<key of 3 characters>)",
                     }));
    // Lookups accept the short class name as well as the full path.
    ASSERT_EQ(Bridge::callsOf("InAppPurchase").size(), 1u);
    EXPECT_EQ(Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent").size(), 1u);
    Bridge::clearCalls();
    EXPECT_TRUE(Bridge::calls().empty());
}

TEST_F(BridgeTest, ScriptedAnswersComeFromQueueThenFirstArgumentThenStandingAnswer) {
    const std::string fm = java::kFirebaseManager;
    // One script is set by short name and the next by full path; both must reach the same method.
    Bridge::answerFor("FirebaseManager", "getRemoteConfigValue", "ad_freq", "3");
    Bridge::answerFor(fm, "getRemoteConfigValue", "coins", "50");
    auto remote = [&](const char* key) {
        return java::callStaticStringMethod(fm, "getRemoteConfigValue", kRemoteValue, key);
    };
    EXPECT_EQ(remote("ad_freq"), "3");
    EXPECT_EQ(remote("coins"), "50");
    // An unscripted key: the method exists, so empty text and no log line.
    EXPECT_EQ(remote("other"), "");
    EXPECT_TRUE(engine::Log::lines().empty());

    // The standing answer is the last resort, for calls that neither the queue nor their first
    // argument can answer.
    Bridge::answer(fm, "getRemoteConfigValue", "std");
    Bridge::queueAnswer(fm, "getRemoteConfigValue", "q1");
    Bridge::queueAnswer(fm, "getRemoteConfigValue", "q2");
    // The queue belongs to the method and not to an argument: "ad_freq" has an answer of its own
    // and still takes q1, and "other" takes q2. With the queue used up they fall back to "3" and
    // "std".
    EXPECT_EQ(remote("ad_freq"), "q1");
    EXPECT_EQ(remote("other"), "q2");
    EXPECT_EQ(remote("ad_freq"), "3");
    EXPECT_EQ(remote("other"), "std");

    // Clearing also removes the answers tied to a first argument, so "ad_freq" no longer gives
    // "3".
    Bridge::clearAnswer(fm, "getRemoteConfigValue");
    EXPECT_EQ(remote("ad_freq"), "");
}

TEST_F(BridgeTest, BooleanAnswersConvertFromText) {
    struct Case {
        const char* text;
        bool expected;
        bool logged;
    } cases[] = {{"true", true, false}, {"1", true, false},   {"false", false, false},
                 {"0", false, false},   {"yes", false, true}, {"", false, true}};
    for (const auto& c : cases) {
        engine::Log::clear();
        Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", c.text);
        EXPECT_EQ(java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "()Z"),
                  c.expected)
            << c.text;
        EXPECT_EQ(engine::Log::contains("is not a boolean"), c.logged) << c.text;
    }
}

TEST_F(BridgeTest, TextToValueFollowsTheJniType) {
    struct Case {
        const char* type;
        const char* text;
        // Empty where the text does not convert. The whole text has to fit: "12x" is refused, and
        // 99999999999 is beyond an int but fine as a long. Infinity and NaN are refused for both
        // floating types, and an empty text is a value for a string but not for a number.
        std::optional<java::Arg> expected;
    } cases[] = {
        {"I", "12", java::Arg(12)},
        {"I", "+12", java::Arg(12)},
        {"I", "-3", java::Arg(-3)},
        {"I", "12x", std::nullopt},
        {"I", "99999999999", std::nullopt},
        {"I", "", std::nullopt},
        {"J", "99999999999", java::Arg(99999999999LL)},
        {"F", "0.5", java::Arg(0.5f)},
        {"F", "inf", std::nullopt},
        {"D", "1.25", java::Arg(1.25)},
        {"D", "nan", std::nullopt},
        {"Z", "true", java::Arg(true)},
        {"Z", "0", java::Arg(false)},
        {"Ljava/lang/String;", "", java::Arg("")},
        {"Ljava/lang/String;", "héllo", java::Arg("héllo")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(java::argFromText(c.type, c.text), c.expected) << c.type << " " << c.text;
}

TEST_F(BridgeTest, MissingClassesAndMethodsAreLoggedAndAnswerTheZeroValue) {
    // A known method, unscripted: it exists, so no log line.
    EXPECT_FALSE(java::callStaticBooleanMethod(java::kApplicationManager, "isConnectedToInternet", "()Z"));
    EXPECT_TRUE(engine::Log::lines().empty());

    // isTablet is not among the methods the bridge knows for this class, which is what sets it
    // apart from the unscripted call above.
    EXPECT_FALSE(java::callStaticBooleanMethod(java::kApplicationManager, "isTablet", "()Z"));
    EXPECT_TRUE(engine::Log::contains("Java method not found: org/velk/game/ApplicationManager.isTablet()Z"));
    EXPECT_EQ(java::callStaticStringMethod("org/velk/game/Nowhere", "name", kGetText), "");
    EXPECT_TRUE(engine::Log::contains("Java class not found: org/velk/game/Nowhere"));

    // Marked missing: the scripted answer and the fake's doing are not used.
    int ran = 0;
    // A behaviour is code that runs when the method is called and may supply the answer. The
    // counter shows whether it ran.
    Bridge::setBehaviour(java::kInAppPurchase, "isInappServiceAvailable", [&](const std::vector<java::Arg>&) {
        ++ran;
        return std::optional<std::string>("true");
    });
    Bridge::answer(java::kInAppPurchase, "isInappServiceAvailable", "true");
    Bridge::markMissing(java::kInAppPurchase, "isInappServiceAvailable");
    EXPECT_FALSE(java::callStaticBooleanMethod(java::kInAppPurchase, "isInappServiceAvailable", "()Z"));
    Bridge::answer(java::kApplicationManager, "getDeviceUDID", "dev-1");
    // Marking the class hides its methods, including this one with its scripted answer.
    Bridge::markMissingClass("ApplicationManager");
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getDeviceUDID", kGetText), "");
    EXPECT_EQ(ran, 0);

    Bridge::clearMissing();
    // Marking something missing hides its script without deleting it, so the behaviour runs now,
    // for the first time.
    EXPECT_TRUE(java::callStaticBooleanMethod(java::kInAppPurchase, "isInappServiceAvailable", "()Z"));
    EXPECT_EQ(ran, 1);

    auto calls = Bridge::calls();
    // Failed calls are recorded along with the successful ones, which gives six in the order made.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].outcome, Call::Outcome::MissingMethod);
    // The recorded answer is the zero value as the caller saw it, written as text.
    EXPECT_EQ(calls[1].answer, "false");
    EXPECT_EQ(calls[1].toText(), "engine ApplicationManager.isTablet() -> false (missing method ()Z)");
    EXPECT_EQ(calls[2].outcome, Call::Outcome::MissingClass);
    EXPECT_EQ(calls[3].outcome, Call::Outcome::MissingMethod);
    EXPECT_EQ(calls[4].outcome, Call::Outcome::MissingClass);
}

TEST_F(BridgeTest, CallsThatDoNotFitTheirDescriptorHaveNoEffect) {
    const std::string ads = java::kApplovinMaxAdsManager;
    // Must still be 0 at the end: none of the misfit calls may reach the behaviour.
    int ran = 0;
    Bridge::setBehaviour(ads, "isRewardedAdLoaded", [&](const std::vector<java::Arg>&) {
        ++ran;
        return std::optional<std::string>("true");
    });
    struct Case {
        // Whatever the call returns is dropped here; the outcome and the log line are what the
        // cases compare.
        std::function<void()> call;
        Call::Outcome outcome;
        const char* logged;
    } cases[] = {
        // The table declares ()Z: looked up by signature, (I)Z is another method.
        {[&] { java::callStaticBooleanMethod(ads, "isRewardedAdLoaded", "(I)Z", 1); },
         Call::Outcome::MissingMethod,
         "Java method not found: org/velk/game/ApplovinMaxAdsManager.isRewardedAdLoaded(I)Z"},
        {[&] { java::callStaticBooleanMethod(ads, "isRewardedAdLoaded", "()Z", 1); },
         Call::Outcome::BadArguments, "arguments (a whole number) do not match the descriptor"},
        {[&] { java::callStaticVoidMethod(ads, "initRewardedAd", "(Ljava/lang/String;)V", 5); },
         Call::Outcome::BadArguments, "arguments (a whole number) do not match the descriptor"},
        {[&] { java::callStaticVoidMethod(ads, "showBannerAd", "(I)V", 1.0f); }, Call::Outcome::BadArguments,
         "arguments (a number) do not match the descriptor"},
        {[&] { java::callStaticVoidMethod(ads, "initRewardedAd", "(Ljava/lang/String;)V"); },
         Call::Outcome::BadArguments, "arguments (nothing) do not match the descriptor"},
        {[&] { java::callStaticVoidMethod(ads, "initRewardedAd", "(Ljava/lang/String)V", "unit"); },
         Call::Outcome::BadDescriptor, "malformed descriptor (Ljava/lang/String)V"},
        {[&] { java::callStaticStringMethod(ads, "isRewardedAdLoaded", "()Z"); },
         Call::Outcome::BadDescriptor, "the method does not return a text"},
        {[&] { java::callStaticIntMethod(ads, "isRewardedAdLoaded", "()Z"); }, Call::Outcome::BadDescriptor,
         "the method does not return a whole number"},
        {[&] { java::callStaticFloatMethod(ads, "isRewardedAdLoaded", "()Z"); }, Call::Outcome::BadDescriptor,
         "the method does not return a number"},
    };
    for (const auto& c : cases) {
        // Log and record are both emptied so that the single call and the line found belong to
        // this case.
        engine::Log::clear();
        Bridge::clearCalls();
        c.call();
        auto calls = Bridge::calls();
        ASSERT_EQ(calls.size(), 1u) << c.logged;
        EXPECT_EQ(calls[0].outcome, c.outcome) << c.logged;
        EXPECT_TRUE(engine::Log::contains(c.logged)) << c.logged;
    }
    EXPECT_EQ(ran, 0);
}

TEST_F(BridgeTest, ARestartClearsTheRecordButKeepsTheScript) {
    Bridge::answer(java::kApplicationManager, "getDeviceName", "Phone");
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getDeviceName", kGetText), "Phone");
    engine::Registry::resetAll();
    EXPECT_TRUE(Bridge::calls().empty());
    // The script survived the restart. This call also puts an entry back into the record, without
    // which the second check for an empty record would prove nothing.
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getDeviceName", kGetText), "Phone");
    // The bridge signed up again for the next restart.
    engine::Registry::resetAll();
    EXPECT_TRUE(Bridge::calls().empty());

    Bridge::markMissing(java::kApplicationManager, "getDeviceName");
    // Unlike a restart, this wipes the script and the missing marks as well: "Phone" is gone, and
    // the method exists again, so there is no log line.
    Bridge::resetAll();
    EXPECT_EQ(java::callStaticStringMethod(java::kApplicationManager, "getDeviceName", kGetText), "");
    EXPECT_TRUE(engine::Log::lines().empty());
}

TEST_F(BridgeTest, CallsFromSeveralThreadsAreAllRecorded) {
    // The calls are shared out so that their sum stays within what the record keeps for one
    // method; with a limit of 10, four threads would make 2 each, 8 in all. A lost call then
    // points to a race and not to the limit.
    constexpr int kThreads = 4, kCalls = static_cast<int>(Bridge::kKeptPerMethod) / kThreads;
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop changes it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kCalls; ++i) {
                java::callStaticVoidMethod(java::kVELKGoogleAnalytics, "sendGoogleAnalyticsEvent", kLogEvent,
                                           "e", "a", "b", t * kCalls + i);
                // These answers are not used. They make the threads change the script while others
                // are adding to the record.
                Bridge::queueAnswer(java::kApplicationManager, "getDeviceName", "x");
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Bridge::calls().size(), size_t(kThreads * kCalls));
    EXPECT_FALSE(Bridge::calls().front().onEngineThread);
}

// An hour of the ads' poll is 30 calls; a run of days must not keep them all, nor lose the one
// purchase made before them.
TEST_F(BridgeTest, APollKeepsOnlyItsLastCallsAndTheRareCallStays) {
    constexpr char kLoaded[] = "()Z";
    // Three times the limit, so two thirds of the polls have to be dropped.
    const size_t flood = Bridge::kKeptPerMethod * 3;
    java::callStaticVoidMethod(java::kInAppPurchase, "purchase", "(Ljava/lang/String;)V", "gems");
    for (size_t i = 0; i < flood; ++i) {
        // One answer is queued just before the call that takes it. Alternating the texts, false on
        // even turns and true on odd ones, makes the order visible later.
        Bridge::queueAnswer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", i % 2 ? "true" : "false");
        java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", kLoaded);
    }
    java::callStaticStringMethod(java::kApplicationManager, "getDeviceName", kGetText);

    const auto calls = Bridge::calls();
    // The limit applies per method: the polls fill their own share, and the purchase and the
    // device name add one each.
    ASSERT_EQ(calls.size(), Bridge::kKeptPerMethod + 2);
    EXPECT_EQ(calls.front().method, "purchase");
    EXPECT_EQ(calls.back().method, "getDeviceName");
    // The polls kept are the last ones, in the order made: the last one answered "true".
    const auto polls = Bridge::callsOf(java::kApplovinMaxAdsManager, "isRewardedAdLoaded");
    ASSERT_EQ(polls.size(), Bridge::kKeptPerMethod);
    EXPECT_EQ(polls.back().answer, (flood - 1) % 2 ? "true" : "false");
    // Neighbours must differ because the answers alternate; a single poll lost from the middle
    // would leave two equal ones side by side.
    for (size_t i = 1; i < polls.size(); ++i)
        EXPECT_NE(polls[i].answer, polls[i - 1].answer) << i;

    // The record of every outgoing call keeps the same.
    const auto lines = engine::CallRecord::entriesOf("ApplovinMaxAdsManager");
    ASSERT_EQ(lines.size(), Bridge::kKeptPerMethod);
    EXPECT_EQ(lines.back().text, polls.back().toText());
    ASSERT_EQ(engine::CallRecord::entriesOf("InAppPurchase").size(), 1u);

    Bridge::clearCalls();
    EXPECT_TRUE(Bridge::calls().empty());
    // A call after clearing is counted from nothing again, so the full history before it leaves no
    // trace.
    java::callStaticBooleanMethod(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", kLoaded);
    EXPECT_EQ(Bridge::calls().size(), 1u);
}
