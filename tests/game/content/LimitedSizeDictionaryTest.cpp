/*
 * Checks a dictionary that bounds its insertion queue rather than its number of entries. Each Add
 * puts the key at the back of the queue, even a key already present, and when the queue grows past
 * the capacity the front key is evicted and reported to the remove handler.
 */
#include "game/content/LimitedSizeDictionary.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace game {

namespace {

class LimitedSizeDictionaryTest : public ::testing::Test {
protected:
    LimitedSizeDictionaryTest() {
        // The value pointer is null when an evicted key has no entry any more; that case is
        // recorded as "none".
        dictionary.AddRemoveHandler([this](const std::string& key, const int* value) {
            removed.push_back(key + "=" + (value ? std::to_string(*value) : "none"));
        });
    }

    LimitedSizeDictionary<std::string, int> dictionary{2};
    std::vector<std::string> removed;
};

TEST_F(LimitedSizeDictionaryTest, ThirdKeyEvictsTheOldestWithItsValue) {
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    dictionary.Add("c", 3);
    EXPECT_EQ(removed, std::vector<std::string>{"a=1"});
    EXPECT_FALSE(dictionary.ContainsKey("a"));
    EXPECT_EQ(*dictionary.Find("b"), 2);
    EXPECT_EQ(*dictionary.Find("c"), 3);
    EXPECT_EQ(dictionary.queue(), (std::deque<std::string>{"b", "c"}));
}

TEST_F(LimitedSizeDictionaryTest, RefreshedKeyIsEvictedByItsOlderCopyWithItsNewValue) {
    dictionary.Add("a", 1);
    dictionary.Add("b", 2);
    // The queue becomes a, b, a, one over the capacity of 2. Its front copy of a is evicted and
    // takes the entry just set to 10 with it, which leaves b as the sole entry beside a leftover a
    // in the queue.
    dictionary.Add("a", 10);
    EXPECT_EQ(removed, std::vector<std::string>{"a=10"});
    EXPECT_EQ(dictionary.Count(), 1u);
    EXPECT_TRUE(dictionary.ContainsKey("b"));
    EXPECT_EQ(dictionary.queue(), (std::deque<std::string>{"b", "a"}));

    // The second copy of a comes out after its entry went: nothing to report but the key.
    dictionary.Add("c", 3);
    dictionary.Add("d", 4);
    EXPECT_EQ(removed, (std::vector<std::string>{"a=10", "b=2", "a=none"}));
    EXPECT_EQ(dictionary.queue(), (std::deque<std::string>{"c", "d"}));
}

TEST_F(LimitedSizeDictionaryTest, RemoveTakesEveryCopyOfTheKeyOutOfTheQueue) {
    dictionary.Add("a", 1);
    dictionary.Add("a", 2);
    EXPECT_EQ(dictionary.queue(), (std::deque<std::string>{"a", "a"}));
    EXPECT_TRUE(dictionary.Remove("a"));
    EXPECT_FALSE(dictionary.Remove("a"));
    EXPECT_TRUE(dictionary.queue().empty());

    dictionary.Add("b", 1);
    dictionary.Add("c", 2);
    EXPECT_TRUE(dictionary.Remove("b"));
    // With b out of the queue, d makes two keys and fits. A leftover b would make three and cause
    // an eviction. Remove itself does not call the handler.
    dictionary.Add("d", 3);
    EXPECT_EQ(dictionary.queue(), (std::deque<std::string>{"c", "d"}));
    EXPECT_EQ(dictionary.Count(), 2u);
    EXPECT_TRUE(removed.empty());
}

}  // namespace

}  // namespace game
