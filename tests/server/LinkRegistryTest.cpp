#include "server/LinkRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {

namespace {

using Admission = LinkRegistry::Admission;

// Adds link id from the address and records it in aborted when it is aborted.
LinkRegistry::Admitted Add(LinkRegistry& registry, int id, const std::string& address,
                           std::vector<int>& aborted) {
    return registry.Add(id, address, [&aborted, id] { aborted.push_back(id); });
}

}  // namespace

TEST(ServerLinkRegistryTest, TheLinkPendingLongestMakesRoomAndSettledLinksStay) {
    AddressLimit addresses(10);
    LinkRegistry registry(4, 2, addresses);
    std::vector<int> aborted;
    ASSERT_EQ(Add(registry, 1, "a", aborted).admission, Admission::ADDED);
    ASSERT_EQ(Add(registry, 2, "b", aborted).admission, Admission::ADDED);
    registry.SetPending(1, false);
    ASSERT_EQ(Add(registry, 3, "c", aborted).admission, Admission::ADDED);
    EXPECT_EQ(registry.pending(), 2u);

    // Two pending already: the oldest of them, not the settled link 1, goes.
    const LinkRegistry::Admitted fourth = Add(registry, 4, "d", aborted);
    EXPECT_EQ(fourth.admission, Admission::ADDED);
    EXPECT_EQ(fourth.evicted, 2);
    EXPECT_EQ(aborted, (std::vector<int>{2}));
    EXPECT_EQ(registry.size(), 3u);

    // Becoming pending again counts as the newest.
    registry.SetPending(3, false);
    registry.SetPending(3, true);
    EXPECT_EQ(Add(registry, 5, "e", aborted).evicted, 4);
    registry.SetPending(3, false);
    registry.SetPending(5, false);
    ASSERT_EQ(Add(registry, 6, "f", aborted).admission, Admission::ADDED);
    EXPECT_EQ(registry.size(), 4u);

    // At the cap, with link 6 the only one pending, it makes room; once it is settled nothing
    // can.
    EXPECT_EQ(Add(registry, 7, "g", aborted).evicted, 6);
    registry.SetPending(7, false);
    EXPECT_EQ(Add(registry, 8, "h", aborted).admission, Admission::FULL);
    EXPECT_EQ(aborted, (std::vector<int>{2, 4, 6}));

    // An evicted link that finishes later changes nothing.
    registry.Remove(2);
    EXPECT_EQ(registry.size(), 4u);
}

TEST(ServerLinkRegistryTest, AnAddressHasItsLimitAcrossRegistriesAndGetsItsPlacesBack) {
    AddressLimit addresses(2);
    LinkRegistry links(10, 10, addresses);
    LinkRegistry http(10, 10, addresses);
    std::vector<int> aborted;
    ASSERT_EQ(Add(links, 1, "10.0.0.1", aborted).admission, Admission::ADDED);
    ASSERT_EQ(Add(http, 2, "10.0.0.1", aborted).admission, Admission::ADDED);
    EXPECT_EQ(Add(links, 3, "10.0.0.1", aborted).admission, Admission::ADDRESS_FULL);
    EXPECT_EQ(Add(http, 4, "10.0.0.1", aborted).admission, Admission::ADDRESS_FULL);
    EXPECT_EQ(Add(links, 5, "10.0.0.2", aborted).admission, Admission::ADDED);
    EXPECT_EQ(links.size(), 2u);

    links.Remove(1);
    EXPECT_EQ(Add(links, 6, "10.0.0.1", aborted).admission, Admission::ADDED);

    // A place taken by a link evicted to make room goes back as well.
    AddressLimit one(1);
    LinkRegistry small(1, 1, one);
    ASSERT_EQ(Add(small, 7, "x", aborted).admission, Admission::ADDED);
    EXPECT_EQ(Add(small, 8, "y", aborted).evicted, 7);
    EXPECT_EQ(Add(small, 9, "x", aborted).evicted, 8);

    links.AbortAll();
    EXPECT_EQ(Add(links, 10, "10.0.0.3", aborted).admission, Admission::STOPPING);
    EXPECT_TRUE(one.Take("y"));
    EXPECT_FALSE(one.Take("x"));
}

}  // namespace server
