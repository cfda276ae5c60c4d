/*
 * Walks containers with ruk::for_each_adapter, built from an iterator pair or a whole container,
 * and checks that in_range() ends the loop.
 */
#include "ruk/for_each_adapter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

struct Point
{
    int x;
    int y;
};

TEST(ForEachAdapter, WalksRangeInOrder)
{
    const std::vector<Point> points{{1, 2}, {3, 4}, {5, 6}};
    // Starts at the second point, so the sums are 3 + 4 = 7 and 5 + 6 = 11.
    ruk::for_each_adapter<std::vector<Point>::const_iterator> it(points.begin() + 1, points.end());
    std::vector<int> seen;
    for (; it.in_range(); ++it)
        seen.push_back((*it).x + it->y);
    EXPECT_EQ(seen, (std::vector<int>{7, 11}));
}

TEST(ForEachAdapter, WholeContainerAndCopies)
{
    int a = 1, b = 2;
    std::set<int*> woken{&a, &b};
    ruk::for_each_adapter<std::set<int*>::const_iterator> it(woken);
    auto copy = it; // a copy walks on its own
    int sum = 0;
    // The first star gives the stored pointer, the second its int. The set orders by address, so
    // only the sum is compared.
    for (; it.in_range(); ++it)
        sum += **it;
    EXPECT_EQ(sum, 3);
    EXPECT_TRUE(copy.in_range());
}

TEST(ForEachAdapter, EmptyRangeIsNotInRange)
{
    const std::vector<std::string> none;
    ruk::for_each_adapter<std::vector<std::string>::const_iterator> it(none);
    EXPECT_FALSE(it.in_range());
}

} // namespace
