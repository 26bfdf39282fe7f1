/*
 * Checks how requests reshape the SceneManager's stack and how the manager is tied to the window.
 * A request made after poll() only waits; applyRequest() changes the stack, and a later request in
 * the same frame replaces an earlier one. describe() lists the stack bottom first, with an r after
 * an entry that holds no scene and a dash for an empty stack. A close message reaches the manager
 * through the window's listeners and becomes a request too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Window.h"
#include "scene/SceneManager.h"
#include "screens/SceneId.h"
#include "support/Engine.h"
#include "support/SceneRequests.h"

namespace {
using testsupport::describe;
using testsupport::issue;
using Request = testsupport::SceneRequest;

class SceneManagerTest : public ::testing::Test {
protected:
    testsupport::EngineServices engine;
};
} // namespace

TEST_F(SceneManagerTest, RequestsShapeTheHistory) {
    struct Case {
        const char* name;
        std::vector<Request> requests; // one a frame
        const char* stack;
    } cases[] = {
        {"starts with the logo", {}, "0"},
        {"change keeps the released entry", {{'c', 2}}, "0r 2"},
        {"call keeps the caller alive", {{'a', 2}}, "0 2"},
        {"return rebuilds a released entry", {{'c', 2}, {'r', 0}}, "0"},
        {"return to pops down and rebuilds", {{'c', 2}, {'c', 12}, {'a', 2}, {'t', 0}}, "0"},
        {"return to the nearest entry", {{'a', 2}, {'a', 2}, {'a', 12}, {'t', 2}}, "0 2 2"},
        {"return to an absent id acts as return", {{'a', 2}, {'a', 12}, {'t', 7}}, "0 2"},
        {"return to the top changes nothing", {{'a', 2}, {'t', 2}}, "0 2"},
        {"unknown ids push empty entries", {{'a', 13}, {'a', -1}}, "0 13r -1r"},
        {"exit all empties the stack", {{'a', 2}, {'x', 0}}, "-"},
    };
    // update() is left out, so the scenes cannot add requests of their own. In the "return to pops
    // down" row the stack grows to "0r 2r 12 2"; returning to 0 drops the three entries above it
    // and builds the released 0 again.
    for (const Case& c : cases) {
        SceneManager m;
        for (const Request& r : c.requests) {
            m.poll();
            issue(m, r);
            EXPECT_TRUE(m.applyRequest()) << c.name;
        }
        EXPECT_EQ(describe(m), c.stack) << c.name;
    }
}

TEST_F(SceneManagerTest, OnlyTheLastRequestOfAFrameIsApplied) {
    SceneManager m;
    m.poll();
    m.callScene(2);
    m.changeScene(12);
    // The replaced call leaves no trace: had both been applied, an entry for 2 would stand between
    // 0 and 12.
    EXPECT_TRUE(m.applyRequest());
    EXPECT_EQ(describe(m), "0r 12");
    m.poll();
    EXPECT_FALSE(m.applyRequest()) << "no request, nothing applied";
}

TEST_F(SceneManagerTest, CloseCallsTheExitSceneUnlessTheSceneAsksLater) {
    SceneManager m;
    m.poll();
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Close, 0, 0), 1);
    // The message only queues the call; the stack stays as it was until applyRequest().
    EXPECT_EQ(m.pendingRequest(), RequestCall);
    m.applyRequest();
    EXPECT_EQ(describe(m), "0 12");

    // The exit scene asks for the whole stack to go on its first update.
    m.poll();
    m.update();
    m.applyRequest();
    EXPECT_EQ(describe(m), "-");
    // poll() returns false once the stack is empty, so there is no scene left to run.
    EXPECT_FALSE(m.poll());

    SceneManager other;
    other.poll();
    CWindow::windowProc(nullptr, host::msg::Close, 0, 0);
    other.changeScene(2); // the scene's request, made later in the frame, wins
    other.applyRequest();
    EXPECT_EQ(describe(other), "0r 2");
}

TEST_F(SceneManagerTest, AnEmptyEntryThrowsWhenUpdated) {
    SceneManager m;
    m.poll();
    m.changeScene(13); // a number outside the table builds nothing
    m.applyRequest();
    m.poll();
    // The message is compared as well as the type, which EXPECT_THROW alone would not do.
    try {
        m.update();
        FAIL() << "no exception";
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "error@smart_ptr  Nullポインタから取得しようとした");
    }
}

TEST_F(SceneManagerTest, DeathUnpublishesAndUnregisters) {
    // Counted before the manager exists, so that its own registration shows as exactly one more.
    size_t listeners = singleton<CWindow>::get()->getListeners().size();
    {
        SceneManager m;
        EXPECT_EQ(getSceneManager(), &m);
        EXPECT_EQ(singleton<CWindow>::get()->getListeners().size(), listeners + 1);
    }
    EXPECT_EQ(getSceneManager(), nullptr);
    EXPECT_EQ(singleton<CWindow>::get()->getListeners().size(), listeners);
    EXPECT_EQ(CWindow::windowProc(nullptr, host::msg::Close, 0, 0), 0) << "nobody answers a close any more";
}

TEST_F(SceneManagerTest, AManagerThatOutlivesTheWindowDiesQuietly) {
    // Whoever deleted the window first, the destructor must not throw: it may run during unwinding.
    auto* m = new SceneManager;
    // The manager is on the heap so that the window can go first and the delete can run inside
    // EXPECT_NO_THROW.
    singleton<CWindow>::release();
    EXPECT_NO_THROW(delete m);
    EXPECT_EQ(getSceneManager(), nullptr);
}
