/*
 * Checks the enums declared with GAME_ENUM and GAME_NESTED_ENUM, and the event keys EnumExtensions
 * builds from them. The macros keep the enumerator list as text, which protocol::EnumInfo reads
 * into names and numbers; GetName and GetEvent look values up there. The numbers read from the
 * text must match those the compiler assigns, so lists that could be read in two ways are refused.
 */
#include "game/core/EnumExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

namespace {

// SECOND and THIRD count on from FIRST as 3001 and 3002, and the jump to 3010 leaves a gap of
// undeclared values for the tests.
GAME_ENUM(TEST_COMMAND, UNKNOWN = -1, FIRST = 3000, SECOND, THIRD, TENTH = 3010);
GAME_ENUM(TEST_FAMILY, ZERO, ONE, THREE = 3);
GAME_ENUM(TEST_ALIASED, PRIMARY = 7, ALIAS = 7, AFTER);
GAME_ENUM(TEST_EMPTY);

class TestOwner {
public:
    GAME_NESTED_ENUM(TestOwner, OWNER_EVENT, NEED_UPDATE, NO_UPDATE);
};

}  // namespace

TEST(EnumExtensionsTest, KeyIsTypeNameUnderscoreValueName) {
    EXPECT_EQ(EnumExtensions::GetEvent(TEST_FAMILY::ONE), "TEST_FAMILY_ONE");
    EXPECT_EQ(EnumExtensions::GetEvent(TEST_COMMAND::UNKNOWN), "TEST_COMMAND_UNKNOWN");
    EXPECT_EQ(EnumExtensions::GetName(TEST_FAMILY::THREE), "THREE");
}

TEST(EnumExtensionsTest, NestedEnumIsNamedAfterItsOwnerWithAPlus) {
    EXPECT_EQ(EnumExtensions::GetEvent(TestOwner::OWNER_EVENT::NEED_UPDATE),
              "TestOwner+OWNER_EVENT_NEED_UPDATE");
    // The argument just selects the enum type; its value does not matter for the type name.
    EXPECT_EQ(GameEnumInfo(TestOwner::OWNER_EVENT{}).TypeName(), "TestOwner+OWNER_EVENT");
}

TEST(EnumExtensionsTest, UndeclaredValueIsKeyedByItsDecimalNumber) {
    // Falls in the gap between THIRD, 3002, and TENTH, 3010. Such a value has no name, so its
    // number takes the place of the name in the key.
    const auto undeclared = static_cast<TEST_COMMAND>(3005);
    EXPECT_EQ(EnumExtensions::GetEvent(undeclared), "TEST_COMMAND_3005");
    EXPECT_EQ(EnumExtensions::GetName(undeclared), "3005");
    EXPECT_EQ(EnumExtensions::GetEvent(static_cast<TEST_COMMAND>(-7)), "TEST_COMMAND_-7");
    // An enum without enumerators has no name even for zero.
    EXPECT_EQ(EnumExtensions::GetEvent(static_cast<TEST_EMPTY>(0)), "TEST_EMPTY_0");
    EXPECT_NE(EnumExtensions::GetEvent(undeclared), EnumExtensions::GetEvent(TEST_COMMAND::THIRD));
}

TEST(EnumExtensionsTest, SameNumberInTwoEnumsGivesTwoKeys) {
    // Both values must be 1 first, or different keys would say nothing about equal numbers in two
    // enums.
    ASSERT_EQ(static_cast<int32_t>(TEST_FAMILY::ONE), 1);
    ASSERT_EQ(static_cast<int32_t>(TestOwner::OWNER_EVENT::NO_UPDATE), 1);
    EXPECT_NE(EnumExtensions::GetEvent(TEST_FAMILY::ONE),
              EnumExtensions::GetEvent(TestOwner::OWNER_EVENT::NO_UPDATE));
}

TEST(EnumExtensionsTest, ValuesAreCountedAsTheCompilerCountsThem) {
    const protocol::EnumInfo& info = GameEnumInfo(TEST_COMMAND{});
    std::vector<std::pair<int32_t, std::string>> read;
    for (const protocol::EnumInfo::Value& value : info.Values()) {
        read.emplace_back(value.value, value.name);
    }
    // The expected numbers are casts of the enumerators, so they come from the compiler and not
    // from the parsed text. The comparison covers the declaration order as well.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {static_cast<int32_t>(TEST_COMMAND::UNKNOWN), "UNKNOWN"},
        {static_cast<int32_t>(TEST_COMMAND::FIRST), "FIRST"},
        {static_cast<int32_t>(TEST_COMMAND::SECOND), "SECOND"},
        {static_cast<int32_t>(TEST_COMMAND::THIRD), "THIRD"},
        {static_cast<int32_t>(TEST_COMMAND::TENTH), "TENTH"}};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(EnumExtensions::GetEvent(TEST_COMMAND::SECOND), "TEST_COMMAND_SECOND");
    EXPECT_EQ(EnumExtensions::GetEvent(static_cast<TEST_COMMAND>(3001)), "TEST_COMMAND_SECOND");
}

TEST(EnumExtensionsTest, AliasesAnswerWithTheFirstDeclaredName) {
    EXPECT_EQ(EnumExtensions::GetEvent(TEST_ALIASED::ALIAS), "TEST_ALIASED_PRIMARY");
    // Counting goes on from the alias before it, 7 + 1.
    EXPECT_EQ(static_cast<int32_t>(TEST_ALIASED::AFTER), 8);
    EXPECT_EQ(EnumExtensions::GetEvent(TEST_ALIASED::AFTER), "TEST_ALIASED_AFTER");
}

TEST(EnumExtensionsTest, CachedKeyIsStableAcrossCalls) {
    const std::string& declared = EnumExtensions::GetEventKey(TEST_FAMILY::ZERO);
    const auto undeclaredValue = static_cast<TEST_FAMILY>(42);
    const std::string& undeclared = EnumExtensions::GetEventKey(undeclaredValue);
    // Adds a hundred more keys so that a cache which moves its strings as it grows would be
    // caught. The references taken above must stay valid, hence the comparison of addresses below.
    for (int32_t other = 100; other < 200; ++other) {
        (void)EnumExtensions::GetEventKey(static_cast<TEST_FAMILY>(other));
    }
    EXPECT_EQ(&declared, &EnumExtensions::GetEventKey(TEST_FAMILY::ZERO));
    EXPECT_EQ(&undeclared, &EnumExtensions::GetEventKey(undeclaredValue));
    EXPECT_EQ(undeclared, "TEST_FAMILY_42");
}

TEST(EnumExtensionsTest, ReflectedEnumConcept) {
    // An ordinary enum with the same underlying type: the concept asks for the macro's
    // declaration, not just for an enum of int32_t.
    enum class Plain : int32_t { A };
    static_assert(protocol::ReflectedEnum<TEST_FAMILY>);
    static_assert(protocol::ReflectedEnum<TestOwner::OWNER_EVENT>);
    static_assert(!protocol::ReflectedEnum<Plain>);
    static_assert(!protocol::ReflectedEnum<int>);
}

TEST(EnumExtensionsTest, EnumeratorListsTheCompilerWouldReadDifferentlyAreRefused) {
    // As static assertions these also require IsValidList to work at compile time. An empty list,
    // a trailing comma, a space after the minus sign and both limits of int32_t are accepted.
    static_assert(protocol::EnumInfo::IsValidList(""));
    static_assert(protocol::EnumInfo::IsValidList("A, B = 3, C"));
    static_assert(protocol::EnumInfo::IsValidList("A = - 1, B,"));
    static_assert(protocol::EnumInfo::IsValidList("A = -2147483648, B = 2147483647"));
    // Some of these are valid C++ with another meaning: 010 is octal, 8 to the compiler but 10 if
    // read as decimal. In "A = 2147483647, B" each written number fits, but B would count on to
    // 2147483648, past int32_t.
    const std::vector<std::string> refused = {"A = 0x10",
                                              "A = 010",
                                              "A = B",
                                              "A = 1 + 2",
                                              "A = 3u",
                                              "A,,B",
                                              "A B",
                                              "1A",
                                              "A = ",
                                              "A = -",
                                              "A = 2147483648",
                                              "A = 2147483647, B",
                                              "A [[deprecated]]",
                                              ",A"};
    for (const std::string& list : refused) {
        EXPECT_FALSE(protocol::EnumInfo::IsValidList(list)) << list;
        // The constructor must refuse the same lists at run time, where no static assertion guards
        // it.
        EXPECT_THROW(protocol::EnumInfo("BAD", list), std::invalid_argument) << list;
    }
}

}  // namespace game
