/*
 * Exercises the counted pointer and the singleton holder with objects that report their own
 * destruction. Tracked raises a counter that belongs to the test, so the counter has to outlive
 * the object, and a test can tell a missing delete from a double one. Errors are compared by their
 * message through messageOf.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "core/SmartPtr.h"

namespace {
struct Tracked {
    explicit Tracked(int* d) : deaths(d) {}
    virtual ~Tracked() { ++*deaths; }
    int* deaths;
};
struct Derived : Tracked {
    using Tracked::Tracked;
};

// Gives the message of a CException that f throws and an empty string if f returns normally, so a
// missing throw fails the comparison. Exceptions of other types pass through.
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VKT::CException& e) {
        return e.getMessage();
    }
    return "";
}
} // namespace

TEST(SmartPtr, LastCopyDeletesOnceInAnyOrder) {
    for (int order = 0; order < 6; ++order) {
        int deaths = 0;
        auto* a = new smart_ptr<Tracked>(new Tracked(&deaths), true);
        auto* b = new smart_ptr<Tracked>(*a);
        auto* c = new smart_ptr<Tracked>(*b);
        auto* d = new smart_ptr<Tracked>(*c);
        smart_ptr<Tracked>* all[] = {a, b, c, d};
        int perm[4] = {0, 1, 2, 3};
        // Order 0 leaves 0,1,2,3 and order 5 gives 0,3,2,1: the original goes first and its three
        // copies follow in each of their six orders.
        for (int i = 0; i < order; ++i) std::next_permutation(perm, perm + 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(deaths, 0);
            delete all[perm[i]];
        }
        EXPECT_EQ(deaths, 1) << "order " << order;
    }
}

TEST(SmartPtr, EmptyPointerThrowsAndReleasesQuietly) {
    smart_ptr<Tracked> p(nullptr, true);
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(messageOf([&] { p.get(); }), "error@smart_ptr  Nullポインタから取得しようとした");
    p.release();
    EXPECT_EQ(p.useCount(), 0u);
}

TEST(SmartPtr, SelfAssignmentKeepsCount) {
    int deaths = 0;
    smart_ptr<Tracked> p(new Tracked(&deaths), true);
    smart_ptr<Tracked>& alias = p;
    // Going through the alias makes both sides the same object; dropping the old share before
    // taking the new one would delete the pointee here.
    p = alias;
    EXPECT_EQ(p.useCount(), 1u);
    EXPECT_EQ(deaths, 0);
}

TEST(SmartPtr, NonOwningNeverDeletes) {
    int deaths = 0;
    Tracked t(&deaths);
    { smart_ptr<Tracked> p(&t, false); }
    EXPECT_EQ(deaths, 0);
}

TEST(SmartPtr, DeleterWithoutOwnershipIsMisuse) {
    int deaths = 0;
    Tracked t(&deaths);
    auto* block = new smart_ptr<Tracked>::Counter(&t, false);
    EXPECT_EQ(messageOf([&] { smart_ptr<Tracked> p(&t, false, block); }),
              "SyntaxException@smart_ptr  所有権がないのに解体オブジェクトが指定されている");
    // The constructor threw, so no pointer took the block over and the test still has to free it.
    delete block;
}

TEST(SmartPtr, AGivenDeleterStartsWithOneShareOfTheGivenOwnership) {
    int deaths = 0;
    auto* block = new smart_ptr<Tracked>::Counter(new Tracked(&deaths), false);
    // Neither this 7 nor the false given to the block may survive: the pointer starts the count at
    // 1 and takes the ownership from its own argument.
    block->refs = 7;
    {
        smart_ptr<Tracked> p(block->pointee, true, block);
        EXPECT_EQ(p.useCount(), 1u);
    }
    EXPECT_EQ(deaths, 1) << "the last share disposes the pointee and deletes the block";
}

TEST(SmartPtr, BasePointerSharesTheDerivedBlock) {
    int deaths = 0;
    smart_ptr<Derived> d(new Derived(&deaths), true);
    {
        smart_ptr<Tracked> base(d);
        EXPECT_EQ(d.useCount(), 2u);
    }
    EXPECT_EQ(d.useCount(), 1u);
    d.release();
    EXPECT_EQ(deaths, 1);
}

TEST(Singleton, GetAfterReleaseThrows) {
    int deaths = 0;
    singleton<Tracked>::replace(new Tracked(&deaths));
    EXPECT_NO_THROW(singleton<Tracked>::get());
    singleton<Tracked>::release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(messageOf([] { singleton<Tracked>::get(); }), "error@singleton  Nullポインタから取得しようとした");
}

TEST(SmartPtr, ResetLeavesABlockOtherPointersHold) {
    int oldDeaths = 0, newDeaths = 0;
    smart_ptr<Tracked> kept(new Tracked(&oldDeaths), true);
    {
        smart_ptr<Tracked> p(kept);
        p.reset(new Tracked(&newDeaths), true, nullptr);
        EXPECT_EQ(p.useCount(), 1u);
        EXPECT_EQ(kept.useCount(), 1u) << "the other holder keeps its share";
        EXPECT_EQ(oldDeaths, 0);
        EXPECT_NE(kept.raw(), p.raw());
    }
    EXPECT_EQ(newDeaths, 1);
    EXPECT_EQ(kept->deaths, &oldDeaths) << "the block and its pointee are still there";
    // Here kept is the sole holder, so its old pointee dies at once, unlike the shared block
    // above.
    kept.reset(new Tracked(&newDeaths), true, nullptr);
    EXPECT_EQ(oldDeaths, 1) << "the last share's pointee goes with it";
    kept.release();
    EXPECT_EQ(newDeaths, 2);
}

