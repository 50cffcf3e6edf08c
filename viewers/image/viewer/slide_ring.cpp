// SlideRing: starting and stopping the worker, its rounds of pruning and preparing, and the
// GUI thread's steps and bounded waits.
#include "slide_ring.h"

#include <nemar/trace.h>

#include <algorithm>

// Keeps a few slides decoded around a moving index. Start hands the flags, index and maker to a
// worker thread, whose rounds compute the wanted indexes, prune the ring and prepare what is
// missing; Step moves the index and wakes the worker, and the GUI thread polls the ring for the
// result. A picture that fails loses its flag, which takes it out of later rounds and steps. Stop
// must finish before the maker or the flags are replaced, since the worker uses the maker's Fetch
// without the lock.
NEMAR_TRACE_CHANNEL(pictora);

namespace pictora {
namespace {

constexpr DWORD kFirstSlidePollMs = 10;
constexpr DWORD kBeforeDecodeMs = 50;
constexpr DWORD kAfterDecodeMs = 10;
// With every wanted slide prepared the worker sleeps until the index moves, or this long.
constexpr DWORD kIdleWaitMs = 100;

// Holds the critical section to the end of the enclosing scope, so early returns and breaks
// release it too.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~Locked() { LeaveCriticalSection(&m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};

}  // namespace

SlideRing::SlideRing() {
    InitializeCriticalSection(&m_lock);
    // Auto-reset: a signal sent while the worker is decoding stays set until its next idle wait,
    // which then returns at once.
    m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

SlideRing::~SlideRing() {
    Stop();
    if (m_wake)
        CloseHandle(m_wake);
    DeleteCriticalSection(&m_lock);
}

bool SlideRing::Start(std::vector<DWORD> flags, int index, std::unique_ptr<SlideMaker> maker) {
    Stop();
    {
        Locked hold(m_lock);
        m_flags = std::move(flags);
        m_index = index;
        m_maker = std::move(maker);
        // Set before the thread exists, because Run leaves its loop as soon as it sees this false.
        m_running = true;
    }
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (m_thread)
        return true;
    Locked hold(m_lock);
    m_running = false;
    m_flags.clear();
    m_maker.reset();
    return false;
}

void SlideRing::Stop() {
    {
        // Released before the wait below: the worker needs the lock to see the flag, so waiting
        // with it held would deadlock.
        Locked hold(m_lock);
        m_running = false;
    }
    if (m_thread) {
        SetEvent(m_wake);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    Locked hold(m_lock);
    m_flags.clear();
    m_ring.clear();
    m_maker.reset();
}

DWORD WINAPI SlideRing::ThreadMain(LPVOID self) {
    static_cast<SlideRing*>(self)->Run();
    return 0;
}

void SlideRing::Run() {
    NEMAR_TRACE("slide worker starts");
    for (;;) {
        Sleep(0);
        std::vector<int> wanted;
        {
            Locked hold(m_lock);
            if (!m_running)
                break;
            wanted = WantedSlides(m_flags, m_index);
            Prune(wanted);
        }
        if (wanted.empty()) {
            WaitForSingleObject(m_wake, kIdleWaitMs);
            continue;
        }
        // This list is not recomputed when the index moves; slides that fall outside the new
        // window are dropped by the next round's Prune.
        for (int index : wanted) {
            Sleep(kBeforeDecodeMs);
            PrepareOne(index);
            Sleep(kAfterDecodeMs);
            if (!WorkerRunning())
                break;
        }
    }
    NEMAR_TRACE("slide worker ends");
}

// The caller holds the lock. With 0 to 4 in the ring and 1 to 5 wanted, slide 0 is dropped and
// only 5 stays in the list to prepare.
void SlideRing::Prune(std::vector<int>& wanted) {
    std::erase_if(m_ring, [&](const Entry& entry) {
        auto found = std::find(wanted.begin(), wanted.end(), entry.index);
        if (found == wanted.end())
            return true;
        wanted.erase(found);
        return false;
    });
}

void SlideRing::PrepareOne(int index) {
    bool fetched = m_maker->Fetch(index);
    Locked hold(m_lock);
    // Stop may have cleared the flag during the unlocked Fetch.
    if (!m_running)
        return;
    std::shared_ptr<CImage> slide = fetched ? m_maker->Make() : nullptr;
    if (slide)
        m_ring.push_back({index, std::move(slide)});
    else
        m_flags[static_cast<size_t>(index)] = 0;
}

bool SlideRing::WaitForFirstSlide() {
    for (;;) {
        {
            Locked hold(m_lock);
            if (!m_ring.empty())
                return true;
            if (!m_running || !HasUntried())
                return false;
        }
        Sleep(kFirstSlidePollMs);
    }
}

int SlideRing::Step(int direction) {
    int index;
    {
        Locked hold(m_lock);
        m_index = StepSlideIndex(m_flags, m_index, direction);
        index = m_index;
    }
    SetEvent(m_wake);
    return index;
}

bool SlideRing::WaitForCurrent(int checks, DWORD intervalMs, const std::function<void()>& onMiss) {
    // The index is read afresh at each check, so a Step meanwhile changes which slide is awaited.
    // A full miss sleeps after the last check too: 3 checks at 100 ms sleep 300 ms.
    for (int check = 0; check < checks; ++check) {
        {
            Locked hold(m_lock);
            if (!m_running || Holds(m_index))
                return true;
        }
        // Called outside the lock, so the worker can go on preparing while it runs.
        if (check == 0 && onMiss)
            onMiss();
        Sleep(intervalMs);
    }
    return false;
}

bool SlideRing::HasRing() const {
    Locked hold(m_lock);
    // Tests the flags rather than the slides, so it is already true before the first slide is
    // prepared.
    return !m_flags.empty();
}

bool SlideRing::WorkerRunning() const {
    Locked hold(m_lock);
    return m_running;
}

int SlideRing::Index() const {
    Locked hold(m_lock);
    return m_index;
}

std::shared_ptr<CImage> SlideRing::Slide(int index) const {
    Locked hold(m_lock);
    for (const Entry& entry : m_ring)
        if (entry.index == index)
            return entry.slide;
    return nullptr;
}

std::vector<int> SlideRing::PreparedIndexes() const {
    Locked hold(m_lock);
    std::vector<int> indexes;
    for (const Entry& entry : m_ring)
        indexes.push_back(entry.index);
    return indexes;
}

std::vector<DWORD> SlideRing::Flags() const {
    Locked hold(m_lock);
    return m_flags;
}

// Takes no lock itself; callers hold it while m_ring is searched.
bool SlideRing::Holds(int index) const {
    return std::any_of(m_ring.begin(), m_ring.end(),
                       [index](const Entry& entry) { return entry.index == index; });
}

// An entry still worth trying that is not prepared yet.
bool SlideRing::HasUntried() const {
    for (size_t i = 0; i < m_flags.size(); ++i)
        if (m_flags[i] && !Holds(static_cast<int>(i)))
            return true;
    return false;
}

}  // namespace pictora
