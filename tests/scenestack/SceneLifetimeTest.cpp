// When the scene manager builds and destroys its scenes: the old scene dies before the new one is
// built, popped scenes die top first, the manager's own death takes the stack bottom first, and a
// scene that fails to build leaves the stack as the release or pop before it left it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "JournalScene.h"
#include "scene/SceneManager.h"
#include "support/Engine.h"
#include "support/SceneRequests.h"

namespace {
using scenejournal::joined;
using scenejournal::journal;

using testsupport::describe;
using Request = testsupport::SceneRequest;

// The request as one frame of the manager does it.
void apply(SceneManager& m, const Request& r) {
    m.poll();
    testsupport::issue(m, r);
    m.applyRequest();
}

class SceneLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    testsupport::EngineServices engine;
};
} // namespace

TEST_F(SceneLifetimeTest, EachRequestDestroysAndBuildsInItsOrder) {
    struct Case {
        const char* name;
        std::vector<Request> before; // one a frame, journal not checked
        Request request;
        const char* journal;         // what the request did
        const char* stack;
    };
    const Case cases[] = {
        {"change: the old scene dies before the new one is built", {}, {'c', 1}, "-0 +1", "0r 1"},
        {"call: the caller lives on", {}, {'a', 1}, "+1", "0 1"},
        {"return: the top dies, then the released entry is rebuilt", {{'c', 1}}, {'r', 0}, "-1 +0", "0"},
        {"return to a living entry builds nothing", {{'a', 1}, {'a', 3}}, {'r', 0}, "-3", "0 1"},
        {"return to: top first, then the rebuild", {{'c', 1}, {'a', 3}, {'a', 4}, {'a', 5}}, {'t', 0}, "-5 -4 -3 -1 +0", "0"},
        {"return to a missing id pops one", {{'a', 1}, {'a', 3}}, {'t', 7}, "-3", "0 1"},
        {"return to the top's own id destroys nothing", {{'a', 1}}, {'t', 1}, "", "0 1"},
        {"exit all: top first", {{'a', 1}, {'a', 3}, {'c', 4}}, {'x', 0}, "-4 -1 -0", "-"},
    };
    for (const Case& c : cases) {
        journal().clear();
        SceneManager m;
        for (const Request& r : c.before) apply(m, r);
        journal().clear();
        apply(m, c.request);
        EXPECT_EQ(joined(), c.journal) << c.name;
        EXPECT_EQ(describe(m), c.stack) << c.name;
    }
}

TEST_F(SceneLifetimeTest, TheManagersDeathTakesTheStackBottomFirst) {
    {
        SceneManager m;
        apply(m, {'a', 1});
        apply(m, {'c', 3});
        apply(m, {'a', 4});
        ASSERT_EQ(describe(m), "0 1r 3 4");
        journal().clear();
    }
    EXPECT_EQ(joined(), "-0 -3 -4");
}

TEST_F(SceneLifetimeTest, AFailedBuildLeavesTheStackAsTheReleaseOrPopLeftIt) {
    struct Case {
        const char* name;
        std::vector<Request> before;
        int32_t failing;
        Request request;
        const char* journal;
        const char* stack;
    };
    const Case cases[] = {
        {"change", {}, 1, {'c', 1}, "-0", "0r"},
        {"call", {}, 1, {'a', 1}, "", "0"},
        {"return", {{'c', 1}}, 0, {'r', 0}, "-1", "0r"},
        {"return to", {{'c', 1}, {'c', 3}}, 0, {'t', 0}, "-3", "0r"},
    };
    for (const Case& c : cases) {
        SceneManager m;
        for (const Request& r : c.before) apply(m, r);
        journal().clear();
        scenejournal::failingId = c.failing;
        EXPECT_THROW(apply(m, c.request), std::runtime_error) << c.name;
        scenejournal::failingId = -1000;
        EXPECT_EQ(joined(), c.journal) << c.name;
        EXPECT_EQ(describe(m), c.stack) << c.name;
    }
}
