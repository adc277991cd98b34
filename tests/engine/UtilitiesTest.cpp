// The random generator against the standard library's MT19937, the cosine
// table, the string table and the message-hook list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/SvCosTable.h"
#include "engine/SvCriticalSection.h"
#include "engine/SvMessageHookList.h"
#include "engine/SvRandom.h"
#include "engine/SvStringTable.h"
#include "support/FakeClock.h"

namespace {

// The 1998 seeding, written out independently of SvRandom.
std::vector<std::uint32_t> SeedWords(std::uint32_t s) {
    std::vector<std::uint32_t> words;
    for (int i = 0; i < 624; ++i) {
        // Each word joins the high halves of two successive values of s. Seed 0 gives the values 0
        // and 1, so the first word is 0; s is then 69070, or 0x10DCE, and the second word gets
        // 0x0001 as its high half.
        std::uint32_t w = s & 0xFFFF0000u;
        s = s * 69069u + 1u;
        w |= s >> 16;
        s = s * 69069u + 1u;
        words.push_back(w);
    }
    return words;
}

// std::mt19937 put into the state after that seeding, position 624 (used up).
std::mt19937 Oracle(std::uint32_t seed) {
    std::stringstream text;
    // This is the text form libstdc++ uses for the generator: the 624 state words, then the
    // position. At 624 the first draw has to regenerate the state.
    for (std::uint32_t w : SeedWords(seed)) text << w << ' ';
    text << 624;
    std::mt19937 mt;
    text >> mt;
    // A stream that was refused would leave the generator in another state, and every draw would
    // then seem wrong in SvRandom.
    EXPECT_FALSE(text.fail());
    return mt;
}

TEST(SvRandomTest, MatchesStandardTwisterAfterTheOldSeeding) {
    for (std::uint32_t seed : {0u, 1u, 4357u, 19650218u, 0xFFFFFFFFu}) {
        SvRandom r;
        r.Seed(seed);
        std::mt19937 mt = Oracle(seed);
        // 2000 draws pass the regenerations at 624, 1248 and 1872.
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(r.Next(), mt()) << "seed " << seed << " draw " << i;
    }
}

TEST(SvRandomTest, UnseededIsSeed4357AndRandomZeroDoesNotAdvance) {
    SvRandom unseeded, seeded, other;
    seeded.Seed(4357);
    EXPECT_EQ(unseeded.Random(0), 0u);  // before the first draw too
    for (int i = 0; i < 1300; ++i) {  // across two regenerations
        ASSERT_EQ(unseeded.Next(), seeded.Next());
        ASSERT_EQ(unseeded.Random(0), 0u);
    }
    other.Seed(4357);
    std::uint32_t a = other.Next();
    // If this call took a number, b would be the third draw and the comparison with `again` would
    // fail.
    EXPECT_EQ(other.Random(0), 0u);
    std::uint32_t b = other.Next();
    SvRandom again;
    again.Seed(4357);
    EXPECT_EQ(again.Next(), a);
    EXPECT_EQ(again.Next(), b);
}

TEST(SvRandomTest, RandomIsNextModN) {
    SvRandom a, b;
    a.Seed(77);
    b.Seed(77);
    // Both generators advance once for each n, even for n = 1, where the result can be nothing but
    // 0; Random(0) is the exception.
    for (std::uint32_t n : {1u, 2u, 100u, 0xFFFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(a.Random(n), b.Next() % n);
}

TEST(SvRandomTest, RandomizeSeedsFromTheTickCount) {
    testsupport::FakeClock clock;
    // With the fake clock the tick count stands still between Randomize and the call below, so
    // both seeds are equal.
    clock.SetTickOffset(123456);
    SvRandom r, expected;
    r.Randomize();
    expected.Seed(GetTickCount());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Next(), expected.Next());
}

TEST(SvCosTableTest, QuarterPointsAndWrap) {
    // A full circle has 512 steps and 1.0 is stored as 65536. Step 128 is therefore a quarter
    // turn, and -1 wraps to 511.
    SvCosTable t;
    EXPECT_EQ(t.Cos(0), 65536);
    EXPECT_EQ(t.Cos(128), 0);
    EXPECT_EQ(t.Cos(256), -65536);
    EXPECT_EQ(t.Cos(384), 0);
    EXPECT_EQ(t.Cos(512), t.Cos(0));
    EXPECT_EQ(t.Cos(-1), t.Cos(511));
    EXPECT_EQ(t.Cos(64), 46340);   // cos(pi/4) * 65536 = 46340.95, truncated
    EXPECT_EQ(t.Cos(192), -46340); // truncated toward zero
    SvCosTable second;  // a later construction finds it filled
    EXPECT_EQ(second.Cos(1), t.Cos(1));
}

TEST(SvStringTableTest, ExactAndPrefixFind) {
    SvStringTable t;
    EXPECT_EQ(t.Add("ABC", "1"), 0);
    EXPECT_EQ(t.Add("AB", "2"), 0);
    EXPECT_EQ(t.Find("ABCD", false), 0);
    EXPECT_EQ(t.Find("AB", true), 1);
    EXPECT_EQ(t.Find("AB", false), 1);  // "ABC" is longer than the text
    // In a prefix search the key must be a prefix of the text, not the other way round, so "A"
    // finds nothing although both keys begin with it.
    EXPECT_EQ(t.Find("A", false), -1);
    EXPECT_EQ(t.Find("ABCD", true), -1);
    EXPECT_EQ(t.Find("abc", true), -1);  // byte for byte
    EXPECT_STREQ(t.GetValue(0), "1");
    EXPECT_STREQ(t.GetValue(1), "2");
    EXPECT_EQ(t.GetValue(2), nullptr);
    EXPECT_EQ(t.GetValue(-1), nullptr);

    // From here on a prefix search cannot fail, whatever the text.
    t.Add("", "empty");
    EXPECT_EQ(t.Find("XYZ", false), 2);  // an empty key is a prefix of anything
    EXPECT_EQ(t.Find("", true), 2);
    EXPECT_TRUE(SvStringTable::IsPrefix("ABC", ""));
    EXPECT_FALSE(SvStringTable::IsPrefix("A", "AB"));
}

TEST(SvStringTableTest, FullTableRefusesAndFreeEmpties) {
    SvStringTable t;
    for (int i = 0; i < SvStringTable::kCapacity; ++i) {
        std::string k = "K" + std::to_string(i);
        ASSERT_EQ(t.Add(k.c_str(), k.c_str()), 0);
    }
    // The refused entry leaves the count at 512 and the last entry, index 511, as it was.
    EXPECT_EQ(t.Add("extra", "x"), -1);
    EXPECT_EQ(t.GetCount(), 512);
    EXPECT_EQ(t.Find("extra", true), -1);
    EXPECT_STREQ(t.GetValue(511), "K511");
    t.Free();
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.GetValue(0), nullptr);
    t.Add("A", "B");
    t.Init();  // a used table cleared for new use (no leak in the sanitizer build)
    EXPECT_EQ(t.Find("A", true), -1);
}

// A hook that logs when it is asked and runs an action.
struct Hook : SvMessageHook {
    Hook(std::string n, std::vector<std::string>& l, LRESULT a = 0) : name(std::move(n)), log(l), answer(a) {}
    LRESULT OnWindowMessage(HWND, UINT msg, WPARAM, LPARAM) override {
        log.push_back(name + ":" + std::to_string(msg));
        // The answer is read from the hook after the action has run, so an action may delete other
        // hooks but not its own.
        if (action) action();
        return answer;
    }
    std::string name;
    std::vector<std::string>& log;
    LRESULT answer;
    std::function<void()> action;
};

TEST(SvMessageHookListTest, NewestFirstAndNonzeroConsumes) {
    std::vector<std::string> log;
    Hook older("old", log), newer("new", log, 7);
    SvMessageHookList list;
    list.Add(&older);
    list.Add(&newer);
    // The newest hook answers 7; that value is returned and the older hook is not asked.
    EXPECT_EQ(list.Dispatch(nullptr, 5, 0, 0), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"new:5"}));
    newer.answer = 0;
    log.clear();
    EXPECT_EQ(list.Dispatch(nullptr, 6, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"new:6", "old:6"}));
}

TEST(SvMessageHookListTest, RemoveTakesEveryEntryOfAHook) {
    std::vector<std::string> log;
    Hook a("a", log), b("b", log);
    SvMessageHookList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    // The hook is in the list twice, on both sides of b; one call has to take out both entries.
    list.Remove(&a);
    EXPECT_FALSE(list.Contains(&a));
    list.Dispatch(nullptr, 1, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
}

TEST(SvMessageHookListTest, HooksChangingTheListWhileAsked) {
    std::vector<std::string> log;
    SvMessageHookList list;
    auto oldest = std::make_unique<Hook>("oldest", log);
    auto victim = std::make_unique<Hook>("victim", log);
    Hook adder("adder", log);
    Hook remover("remover", log);
    Hook late("late", log);
    list.Add(oldest.get());
    list.Add(victim.get());
    list.Add(&adder);
    list.Add(&remover);
    // The newest removes itself and an older hook, and deletes that one, as
    // a scene that ends inside a hook would.
    remover.action = [&] {
        // The order is remover, adder, victim, oldest. The list holds plain pointers, so the
        // victim leaves it before it is deleted, and the running Dispatch must step over it and
        // still reach the other two.
        list.Remove(&remover);
        list.Remove(victim.get());
        victim.reset();
    };
    // A hook added while a message is being passed round gets the next message first, but not the
    // current one.
    adder.action = [&] { list.Add(&late); };
    EXPECT_EQ(list.Dispatch(nullptr, 9, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"remover:9", "adder:9", "oldest:9"}));

    log.clear();
    // Otherwise the adder would put `late` into the list a second time.
    adder.action = nullptr;
    list.Dispatch(nullptr, 10, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"late:10", "adder:10", "oldest:10"}));
}

TEST(SvCriticalSectionTest, ReenteredByItsOwner) {
    SvCriticalSection cs;
    cs.Enter();
    // With a lock that its owner cannot re-enter, this call would wait forever. Each Enter needs
    // its own Leave.
    cs.Enter();
    cs.Leave();
    cs.Leave();
    // The second thread gets in only if both Leave calls have fully released the section;
    // otherwise the join would hang.
    std::thread other([&] {
        cs.Enter();
        cs.Leave();
    });
    other.join();
}

}  // namespace
