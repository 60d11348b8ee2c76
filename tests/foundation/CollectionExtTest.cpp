/*
 * Checks the collection, object, math and random helpers, above all how weighted and uniform picks
 * use the shared random generator. Since that generator is deterministic, a test seeds it, notes
 * or replays the expected draw, seeds it again and compares the helper's answer. The number of
 * draws is tested too, because an extra draw would shift every later random result. The remaining
 * tests cover edge cases such as empty lists, indexes out of range, lazy enumeration, destroyed
 * objects and copied assets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <list>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/CollectionExt.h"
#include "foundation/ObjectExt.h"
#include "foundation/RandomExt.h"
#include "foundation/VectorExt.h"
#include "platform/Random.h"
#include "support/EngineFixture.h"

using engine::Random;

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// How many 32-bit draws were taken since `from`, found by replaying the generator.
int DrawsSince(Random::State from, int limit = 8) {
    // The search starts from the older state and draws until it meets the current one. Whether it
    // succeeds or gives up with -1 after the limit, the generator ends in the state it had on
    // entry, so counting does not disturb the test.
    const Random::State now = Random::GetState();
    Random::SetState(from);
    for (int n = 0; n <= limit; ++n) {
        if (Random::GetState() == now) return n;
        Random::NextUInt();
    }
    Random::SetState(now);
    return -1;
}

// A state whose next unit draw is exactly 1 (xorshift128 with s0 = 0: the next word is
// s3 ^ (s3 >> 19), all 23 low bits set for this s3).
Random::State StateDrawingOne() { return {0u, 12345u, 67890u, 0x7FFFF0u}; }

float Identity(float w) { return w; }
}  // namespace

TEST(WeightedPick, FixedOutcomesAndDrawCounts) {
    struct Case {
        std::vector<float> weights;
        int expected;
        int draws;
    };
    const std::vector<Case> cases = {
        {{}, -1, 0},                 // empty: nothing picked, nothing drawn
        {{0, INF, 5}, 1, 0},         // +infinity wins at once
        {{INF, INF}, 0, 0},          // the first +infinity
        {{NaN, -2, 0}, -1, 1},       // nothing positive, still one draw
        {{0, 0, 0}, -1, 1},
        {{-1, 2}, 1, 1},             // negative weights are skipped in both passes
        {{-INF, 3}, 1, 1},
        {{NaN, 0, 4, -3}, 2, 1},
        {{7}, 0, 1},
    };
    // None of these outcomes may depend on the draw, so each case is repeated with many seeds.
    for (int seed = 0; seed < 40; ++seed) {
        for (const Case& c : cases) {
            Random::InitState(seed);
            const Random::State before = Random::GetState();
            EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(c.weights, Identity), c.expected) << "seed " << seed;
            EXPECT_EQ(DrawsSince(before), c.draws) << "seed " << seed;
        }
    }
}

TEST(WeightedPick, SplitsTheUnitDrawByCumulativeShares) {
    struct Case {
        std::vector<float> weights;
        std::vector<float> upperBounds;  // index i is picked for draws in (bound[i-1], bound[i]]
    };
    const std::vector<Case> cases = {
        {{1, 3}, {0.25f, 1}},
        {{2, 0, 2}, {0.5f, 0.5f, 1}},
        {{1, -5, 1, 2}, {0.25f, 0.25f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        for (int seed = 0; seed < 300; ++seed) {
            Random::InitState(seed);
            // Takes the draw that the pick is about to make; the second InitState rewinds the
            // generator so that both see the same number.
            const float r = Random::value();
            Random::InitState(seed);
            const int got = CollectionExt::GetRandomWeightedIndex(c.weights, Identity);
            // Walks to the first positive weight whose bound reaches r. For {1, -5, 1, 2} the
            // positive weights add up to 4, giving bounds 0.25, 0.25, 0.5 and 1. A draw of 0.4
            // passes the first two and stops at index 2, while exactly 0.25 still belongs to index
            // 0.
            int want = 0;
            while (r > c.upperBounds[static_cast<size_t>(want)] || c.weights[static_cast<size_t>(want)] <= 0) ++want;
            EXPECT_EQ(got, want) << "r " << r;
        }
    }
}

TEST(WeightedPick, DrawOfZeroPicksFirstPositiveAndDrawOfOneTheLast) {
    // r = 0: the first positive weight already reaches it.
    Random::SetState({0u, 1u, 2u, 0u});  // next word 0 -> value 0
    ASSERT_EQ(Random::value(), 0.0f);
    // Reading the value used up the draw, so the state is set again. The leading weight 0 must not
    // win although a running sum of 0 already equals the draw.
    Random::SetState({0u, 1u, 2u, 0u});
    EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(std::vector<float>{0, 1, 3}, Identity), 1);

    // Three shares of 0.1 add up to 0.99999994 in single precision, just below a draw of 1.
    Random::SetState(StateDrawingOne());
    // For this state 0x7FFFF0 >> 19 is 0xF, which fills the four low bits and gives 0x7FFFFF.
    ASSERT_EQ(Random::value(), 1.0f);
    // No running sum reaches the draw here, so the pick falls back to the last positive weight,
    // index 2. The second list shows that trailing zero or negative weights are not taken instead.
    for (const std::vector<float>& weights : {std::vector<float>{0.1f, 0.1f, 0.1f}, std::vector<float>{0.1f, 0.1f, 0.1f, 0, -1}}) {
        Random::SetState(StateDrawingOne());
        EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(weights, Identity), 2);
    }
}

TEST(WeightedPick, OrDefaultAndSequenceForms) {
    struct Item {
        std::string name;
        float weight;
    };
    const std::vector<Item> items = {{"a", 0}, {"b", INF}};
    EXPECT_EQ(CollectionExt::GetRandomWeightedOrDefault(items, [](const Item& i) { return i.weight; }).name, "b");
    const std::vector<Item> none = {{"a", 0}};
    // Without a positive weight the result is a default-constructed Item, not the first element.
    EXPECT_EQ(CollectionExt::GetRandomWeightedOrDefault(none, [](const Item& i) { return i.weight; }).name, "");

    // Only the last weight can win, so the second pass reaches every element whatever the draw.
    Random::InitState(4);
    int calls = 0;
    const std::vector<int> values = {0, 0, 3};
    EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(values, [&](int v) { ++calls; return static_cast<float>(v); }), 2);
    // One pass adds up the weights and the other finds the winner, so a selector with side effects
    // or high cost runs twice.
    EXPECT_EQ(calls, 6);  // twice per element

    // Every sized sequence gives the pick a vector gives from the same state.
    const std::vector<float> weights = {1, 2, 3, 0.5f};
    const std::list<float> asList(weights.begin(), weights.end());
    const std::deque<float> asDeque(weights.begin(), weights.end());
    const std::array<float, 4> asArray = {1, 2, 3, 0.5f};
    const std::span<const float> asSpan(weights);
    auto own = [](float w) { return w; };
    // Collects the indexes that came up. The check after the loop makes sure that all four were
    // compared, not just one favoured index.
    std::set<int> seen;
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        const int expected = CollectionExt::GetRandomWeightedIndex(weights, own);
        seen.insert(expected);
        // Seeds again before each call, because every pick moves the shared generator on.
        auto same = [&](const auto& sequence, const char* form) {
            Random::InitState(seed);
            EXPECT_EQ(CollectionExt::GetRandomWeightedIndex(sequence, own), expected) << form << " seed " << seed;
            Random::InitState(seed);
            EXPECT_EQ(CollectionExt::GetRandomWeightedOrDefault(sequence, own), weights[static_cast<size_t>(expected)])
                << form << " seed " << seed;
        };
        same(asList, "list");
        same(asDeque, "deque");
        same(asArray, "array");
        same(asSpan, "span");
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(UniformPick, OneDrawOrNone) {
    const std::vector<std::string> empty;
    Random::InitState(3);
    Random::State before = Random::GetState();
    EXPECT_EQ(CollectionExt::GetRandomOrDefault(empty), "");
    EXPECT_EQ(DrawsSince(before), 0);

    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    for (int seed = 0; seed < 20; ++seed) {
        Random::InitState(seed);
        // The upper end of Range is exclusive for integers, so 0 to 5 covers exactly the five
        // elements.
        const int index = Random::Range(0, 5);
        Random::InitState(seed);
        before = Random::GetState();
        EXPECT_EQ(CollectionExt::GetRandomOrDefault(list), list[static_cast<size_t>(index)]);
        EXPECT_EQ(DrawsSince(before), 1);
    }
    Random::InitState(1);
    int* none = CollectionExt::GetRandomOrDefault(std::vector<int*>{});
    EXPECT_EQ(none, nullptr);
}

TEST(CollectionHelpers, ElementAccessAndSearch) {
    const std::vector<int> list = {4, 5, 6};
    EXPECT_EQ(CollectionExt::ElementAtOrDefault(list, 2), 6);
    EXPECT_EQ(CollectionExt::ElementAtOrDefault(list, 3), 0);
    // Only an index past the end gives the default value; a negative one is an error.
    EXPECT_THROW(CollectionExt::ElementAtOrDefault(list, -1), std::out_of_range);

    EXPECT_EQ(CollectionExt::FirstOrDefault(list, [](const int& v) { return v > 4; }, -1), 5);
    EXPECT_EQ(CollectionExt::FirstOrDefault(list, [](const int& v) { return v > 9; }, -1), -1);
    // A try block is used instead of EXPECT_THROW because the name of the rejected parameter is
    // checked as well.
    try {
        CollectionExt::FirstOrDefault(list, nullptr, -1);
        FAIL() << "expected an argument error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.paramName(), "predicate");
    }
    // The element type is spelled out, as nullptr gives the compiler nothing to deduce it from.
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty<int>(nullptr));
    const std::vector<int> empty;
    EXPECT_TRUE(CollectionExt::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionExt::IsNullOrEmpty(&list));
}

TEST(CollectionHelpers, AddAndRemove) {
    std::vector<int> list;
    EXPECT_TRUE(CollectionExt::AddIfNotContains(list, 1));
    EXPECT_FALSE(CollectionExt::AddIfNotContains(list, 1));
    // With a predicate, that test replaces equality: the stored 1 already satisfies v % 10 == 1,
    // so 11 is kept out.
    EXPECT_FALSE(CollectionExt::AddIfNotContains(list, 11, [](const int& v) { return v % 10 == 1; }));
    EXPECT_TRUE(CollectionExt::AddIf(list, 2, [](const int& v) { return v > 0; }));
    EXPECT_FALSE(CollectionExt::AddIf(list, -2, [](const int& v) { return v > 0; }));
    EXPECT_EQ(CollectionExt::AddReturn(list, 3), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    // Both 2 and 3 match, but only the first match is removed.
    EXPECT_TRUE(CollectionExt::RemoveFirst(list, [](const int& v) { return v >= 2; }));
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
    EXPECT_FALSE(CollectionExt::RemoveFirst(list, [](const int& v) { return v > 5; }));
    // The list goes from {1, 3} to {3} and then to empty, after which both calls report false
    // instead of failing.
    EXPECT_TRUE(CollectionExt::RemoveFirst(list));
    EXPECT_TRUE(CollectionExt::RemoveLast(list));
    EXPECT_FALSE(CollectionExt::RemoveFirst(list));
    EXPECT_FALSE(CollectionExt::RemoveLast(list));
}

TEST(CollectionHelpers, LazyRotateAndDistinct) {
    std::vector<int> source = {1, 2, 3, 4};
    auto rotated = CollectionExt::Rotate(source, 1);
    // The rotated sequence refers to the source rather than copying it, so the source must outlive
    // it. Adding an element may also move the vector's storage, so positions have to be looked up
    // during enumeration.
    source.push_back(5);  // enumerated later: sees the element added since
    EXPECT_EQ(std::vector<int>(rotated.begin(), rotated.end()), (std::vector<int>{2, 3, 4, 5, 1}));
    // With five elements only offsets 1 to 4 rotate. Zero, negative offsets and offsets at or
    // beyond the size leave the order alone; they do not wrap around.
    for (int offset : {0, -2, 5, 9}) {
        auto same = CollectionExt::Rotate(source, offset);
        EXPECT_EQ(std::vector<int>(same.begin(), same.end()), source) << offset;
    }

    int keyCalls = 0;
    const std::vector<std::string> words = {"apple", "avocado", "banana", "blueberry", "cherry"};
    auto distinct = CollectionExt::DistinctBy(words, [&](const std::string& w) { ++keyCalls; return w[0]; });
    // Creating the sequence computes no keys; the selector runs during enumeration. The first word
    // for each initial letter is kept, and the set of keys already seen must begin empty on every
    // pass, or the second one would yield nothing.
    EXPECT_EQ(keyCalls, 0);
    EXPECT_EQ(std::vector<std::string>(distinct.begin(), distinct.end()),
              (std::vector<std::string>{"apple", "banana", "cherry"}));
    // A second enumeration starts over.
    EXPECT_EQ(std::vector<std::string>(distinct.begin(), distinct.end()).size(), 3u);
}

TEST(CollectionHelpers, ToArrayAndHashSet) {
    const std::vector<int> three = {1, 2, 3};
    // The count is the size of the result: missing places are filled with default values, but a
    // count too small for the source throws instead of cutting it short.
    EXPECT_EQ(CollectionExt::ToArray(three, 5), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_THROW(CollectionExt::ToArray(three, 2), std::out_of_range);
    try {
        CollectionExt::ToArray(three, -1);
        FAIL() << "expected an argument error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.paramName(), "count");
    }
    // One type serves as both hash and equality. Hashing only the lower-case first letter is
    // coarse but valid, since strings that are equal without regard to case share that letter and
    // so get the same hash.
    struct CaseInsensitive {
        size_t operator()(const std::string& s) const { return std::hash<char>()(static_cast<char>(std::tolower(s[0]))); }
        bool operator()(const std::string& a, const std::string& b) const {
            return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                       return std::tolower(x) == std::tolower(y);
                   });
        }
    };
    auto set = CollectionExt::ToHashSet(std::vector<std::string>{"Kiwi", "kiwi", "Lime"}, CaseInsensitive{});
    EXPECT_EQ(set.size(), 2u);
}

TEST(ObjectHelpers, EqualsAnyAndSmallHelpers) {
    enum class Fruit { Apple, Pear, Plum };
    EXPECT_TRUE(ObjectExt::EqualsAny(Fruit::Plum, Fruit::Apple, Fruit::Plum));
    EXPECT_FALSE(ObjectExt::EqualsAny(Fruit::Pear, Fruit::Apple, Fruit::Plum, Fruit::Apple));

    EXPECT_EQ(VectorExt::SetY({1, 2, 3}, 9), (engine::Vector3{1, 9, 3}));
    EXPECT_EQ(VectorExt::Max({1, -2, 0.5f}), 1);
    EXPECT_EQ(ColorExt::SetA(engine::Color::red(), 0.5f).a, 0.5f);
    // A range of zero width gives 0 instead of dividing by zero. In the next line (5 - 0) / (2 -
    // 0) = 2.5 stays above 1, as nothing is clamped.
    EXPECT_EQ(MathExt::InverseLerpUnclamped(2, 2, 5), 0);
    EXPECT_EQ(MathExt::InverseLerpUnclamped(0, 2, 5), 2.5f);
    // The tolerance is exclusive: a difference of exactly 0.5 is not close enough, one of 0.4 is.
    EXPECT_FALSE(MathExt::IsApproximatelyEqual(1, 1.5f, 0.5f));
    EXPECT_TRUE(MathExt::IsApproximatelyEqual(1, 1.4f, 0.5f));
    EXPECT_TRUE(LayerMaskExt::Contains(0b100, 2));
    EXPECT_TRUE(LayerMaskExt::Contains(0b100, 34));  // layer 34 is bit 2
    EXPECT_FALSE(LayerMaskExt::Contains(0b100, 3));
    // A mask of -1 has every bit set, including the sign bit, which stands for layer 31.
    EXPECT_TRUE(LayerMaskExt::Contains(-1, 31));
}

class ObjectHelpersInScene : public testsupport::EngineFixture {};

TEST_F(ObjectHelpersInScene, DestroyedObjectsFallBack) {
    engine::SceneObject* a = Make("a");
    engine::SceneObject* b = Make("b");
    engine::Ref<engine::SceneObject> refA(a);
    EXPECT_EQ(ObjectExt::OrIfNull(a, b), a);
    EXPECT_EQ(ObjectExt::OrIfNull<engine::SceneObject>(nullptr, b), b);
    engine::Destroy(a);
    // Destroy takes effect as the frame runs, so the reference is tested only after a tick. From
    // here on the raw pointer a must not be used.
    Tick();
    EXPECT_EQ(ObjectExt::OrIfNull(refA, engine::Ref<engine::SceneObject>(b)).Get(), b);
    EXPECT_EQ(ObjectExt::GetNull(refA), nullptr);
}

TEST(ObjectHelpers, InstantiateCopiesDataAssets) {
    struct Asset : engine::Object {
        Asset() = default;
        // The base part is constructed afresh instead of copied, so the copy gets its own instance
        // ID; the name therefore has to be carried over by hand.
        Asset(const Asset& other) : engine::Object(), value(other.value) { name = other.name; }
        int value = 0;
    };
    Asset source;
    source.name = "Tomato";
    source.value = 4;
    auto kept = ObjectExt::Instantiate(source, true);
    auto renamed = ObjectExt::Instantiate(source, false);
    EXPECT_EQ(kept->name, "Tomato");
    EXPECT_EQ(renamed->name, "Tomato(Clone)");
    EXPECT_EQ(renamed->value, 4);
    EXPECT_NE(renamed->GetInstanceID(), source.GetInstanceID());
}

class RandomStretch : public testsupport::EngineFixture {};

TEST_F(RandomStretch, SeededStretchRestoresTheSharedSequence) {
    Random::InitState(99);
    const Random::State start = Random::GetState();
    // InitState hands back the state from before seeding. The caller must keep it, as it is the
    // only way to resume the shared sequence later.
    const Random::State saved = RandomExt::InitState(7);
    EXPECT_EQ(saved, start);
    Random::State seven = Random::GetState();
    Random::InitState(7);
    EXPECT_EQ(seven, Random::GetState());
    // These draws move the generator away from its seeded state, so the restore has something to
    // undo.
    Random::value();
    Random::Range(0, 10);
    RandomExt::RestoreState(saved);
    EXPECT_EQ(Random::GetState(), start);

    Tick(300, 0.01f);  // 3 s of scaled time
    const Random::State beforeTime = Random::GetState();
    // The time-based form also returns the previous state. After 300 frames of 0.01 s the seed is
    // 3, which the comparison with InitState(3) confirms.
    EXPECT_EQ(RandomExt::InitStateToTime(), beforeTime);
    const Random::State timed = Random::GetState();
    Random::InitState(3);
    EXPECT_EQ(timed, Random::GetState());
}
