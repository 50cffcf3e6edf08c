// The prepared-slide ring with a fake slide maker: which slides it keeps, skipping pictures
// that fail, the bounded waits of the GUI thread, and stopping the worker in a slow decode.
#include "slide_ring.h"

#include <nemar/testing/eventually.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace pictora {
namespace {

// Slides for every index but those told to fail; one index may hold its fetch or its decode
// until released.
struct MakerScript {
    // Guards the decode counts, which the worker writes while the test thread reads them. The
    // failing and held indexes are set before Start, so the worker sees them from its first slide.
    std::mutex lock;
    std::map<int, int> makes;  // decodes per index
    std::vector<int> failing;
    int heldFetch = -1;
    int heldMake = -1;
    // Both events are manual-reset and start unset. Once release is set it stays set, so a later
    // fetch or decode of the held index passes straight through.
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> step{0};  // order of events in the slow-decode test
    int decodeEndedAt = 0;

    ~MakerScript() {
        CloseHandle(entered);
        CloseHandle(release);
    }
    // Looking up an index that was never decoded inserts a zero, so even this read changes the map
    // and needs the lock.
    int Makes(int index) {
        std::lock_guard hold(lock);
        return makes[index];
    }
};

class FakeMaker : public SlideMaker {
public:
    explicit FakeMaker(MakerScript& script) : m_script(script) {}
    // Make takes no index, so Fetch must run first and remember it. Fetching succeeds for every
    // index; failures come from Make.
    bool Fetch(int index) override {
        m_index = index;
        if (index == m_script.heldFetch)
            Hold();
        return true;
    }
    std::shared_ptr<CImage> Make() override {
        if (m_index == m_script.heldMake) {
            Hold();
            // Stamped after the hold and before the slide is handed back, so it marks the end of
            // the slow decode.
            m_script.decodeEndedAt = ++m_script.step;
        }
        // Taken after the hold, so a held decode does not block Makes. A failing decode is counted
        // too, which lets a test see whether it was repeated.
        std::lock_guard hold(m_script.lock);
        ++m_script.makes[m_index];
        bool fails = std::count(m_script.failing.begin(), m_script.failing.end(), m_index) != 0;
        return fails ? nullptr : std::make_shared<CImage>();
    }

private:
    // Tells the test that the worker has arrived, then waits at most ten seconds, so a test that
    // never releases it cannot hang the worker for good.
    void Hold() {
        SetEvent(m_script.entered);
        WaitForSingleObject(m_script.release, 10000);
    }
    MakerScript& m_script;
    int m_index = -1;
};

class SlideRingTest : public ::testing::Test {
protected:
    bool Start(std::vector<DWORD> flags, int index) {
        return m_ring.Start(std::move(flags), index, std::make_unique<FakeMaker>(m_script));
    }
    bool Prepared(int index) { return m_ring.Slide(index) != nullptr; }

    // Members are destroyed in reverse order, so the script must stay declared before the ring,
    // whose maker keeps a reference to it and uses its events.
    MakerScript m_script;
    SlideRing m_ring;
};

TEST_F(SlideRingTest, KeepsAtMostTheWindowAroundTheIndex) {
    ASSERT_TRUE(Start(std::vector<DWORD>(8, 1), 0));
    ASSERT_TRUE(m_ring.WaitForFirstSlide());
    // At index 0 of eight pictures the window is 7, 0, 1, 2, 3. The worker fills it on its own
    // thread, so the test has to poll.
    ASSERT_TRUE(nemar::testing::Eventually([&] { return m_ring.PreparedIndexes().size() == 5; }));
    for (int i = 0; i < 3; ++i)
        m_ring.Step(1);
    EXPECT_EQ(m_ring.Index(), 3);
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        std::vector<int> prepared = m_ring.PreparedIndexes();
        // Sorted because the order in which the ring reports its slides is not part of the check.
        // After three steps 7, 0 and 1 must be gone and 4, 5 and 6 made.
        std::sort(prepared.begin(), prepared.end());
        return prepared == std::vector<int>{2, 3, 4, 5, 6};
    }));
}

TEST_F(SlideRingTest, OnePictureBesideAFolderStaysPut) {
    ASSERT_TRUE(Start({0, 1}, 1));
    ASSERT_TRUE(m_ring.WaitForFirstSlide());
    EXPECT_EQ(m_ring.Step(1), 1);
    EXPECT_EQ(m_ring.Step(-1), 1);
    EXPECT_TRUE(Prepared(1));
}

TEST_F(SlideRingTest, APictureThatFailsIsSkippedAndNeverTriedAgain) {
    m_script.failing = {1};
    ASSERT_TRUE(Start({1, 1, 1}, 0));
    // The step below must wait for the failure to clear the flag; before that, index 1 still
    // counts as a picture and could be stepped onto.
    ASSERT_TRUE(nemar::testing::Eventually([&] { return m_ring.Flags()[1] == 0; }));
    EXPECT_EQ(m_ring.Step(1), 2);
    EXPECT_EQ(m_ring.Step(1), 0);
    ASSERT_TRUE(nemar::testing::Eventually([&] { return Prepared(0) && Prepared(2); }));
    EXPECT_EQ(m_script.Makes(1), 1);
}

// With every decode failing no slide can ever arrive, so the wait has to notice that all flags are
// zero and return false.
TEST_F(SlideRingTest, TheFirstSlideWaitEndsWhenNothingCanBePrepared) {
    m_script.failing = {0, 1, 2};
    ASSERT_TRUE(Start({1, 1, 1}, 0));
    EXPECT_FALSE(m_ring.WaitForFirstSlide());
    EXPECT_EQ(m_ring.Flags(), (std::vector<DWORD>{0, 0, 0}));
}

TEST_F(SlideRingTest, TheWaitForAnUnpreparedSlideIsBounded) {
    m_script.heldFetch = 1;
    ASSERT_TRUE(Start(std::vector<DWORD>(8, 1), 0));
    ASSERT_TRUE(m_ring.WaitForFirstSlide());
    // Makes sure the worker is stuck fetching slide 1 before the step makes that slide current.
    ASSERT_EQ(WaitForSingleObject(m_script.entered, 10000), WAIT_OBJECT_0);
    m_ring.Step(1);
    int misses = 0;
    EXPECT_FALSE(m_ring.WaitForCurrent(11, 20, [&] { ++misses; }));
    // The callback ran once for the whole failed wait.
    EXPECT_EQ(misses, 1);
    SetEvent(m_script.release);
    EXPECT_TRUE(nemar::testing::Eventually([&] { return Prepared(1); }));
    EXPECT_TRUE(m_ring.WaitForCurrent(11, 20, nullptr));
}

TEST_F(SlideRingTest, StoppingInASlowDecodeEndsAfterItWithTheLockFree) {
    m_script.heldMake = 0;
    ASSERT_TRUE(Start({1, 1}, 0));
    ASSERT_EQ(WaitForSingleObject(m_script.entered, 10000), WAIT_OBJECT_0);
    int stoppedAt = 0;
    // Stop runs on a second thread because it waits for the decode, and this thread must stay free
    // to release it.
    std::thread stopper([&] {
        m_ring.Stop();
        stoppedAt = ++m_script.step;
    });
    SetEvent(m_script.release);
    stopper.join();
    // Stop returned after the decode had ended: the decode takes stamp 1 and the stopper stamp 2.
    // Both are read after the join.
    EXPECT_LT(m_script.decodeEndedAt, stoppedAt);
    EXPECT_FALSE(m_ring.WorkerRunning());  // takes the lock: nobody holds it
    EXPECT_FALSE(m_ring.HasRing());
    EXPECT_TRUE(m_ring.PreparedIndexes().empty());
}

}  // namespace
}  // namespace pictora
