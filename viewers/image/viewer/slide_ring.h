// SlideRing: the slides prepared ahead for the slide view and show, the worker thread that
// prepares and prunes them around the index the show stands on, and the slide lock both share.
//
// Notes:
// 1. The lock guards the run flag, the flag array, the index and the ring. The worker holds it
//    while it makes one slide, so a step or a draw on the GUI thread waits for that slide.
// 2. Slides are shared pointers: the GUI thread draws a slide after leaving the lock while the
//    worker may prune it from the ring meanwhile.
// 3. Stop asks the worker to end and waits for it; nothing is terminated, so the lock is never
//    left owned by a thread that no longer runs.
#pragma once

#include "slide_window.h"

#include "image_object.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace pictora {

// What the worker prepares slides with; used on the worker thread only.
class SlideMaker {
public:
    virtual ~SlideMaker() = default;
    // Reads the list item `index` (outside the slide lock); false when it cannot be read.
    virtual bool Fetch(int index) = 0;
    // Decodes and scales the item Fetch read into a slide (under the slide lock); null when it
    // fails.
    virtual std::shared_ptr<CImage> Make() = 0;
};

class SlideRing {
public:
    SlideRing();
    ~SlideRing();
    SlideRing(const SlideRing&) = delete;
    SlideRing& operator=(const SlideRing&) = delete;

    // Takes the folder's flags (nonzero for a picture) and the starting index and starts the
    // worker; false when the thread cannot be made (then nothing is kept).
    bool Start(std::vector<DWORD> flags, int index, std::unique_ptr<SlideMaker> maker);
    // Asks the worker to end, waits for it, and drops the flags and every slide.
    void Stop();

    // Waits, polling every 10 ms, until a slide is prepared or none can be: the worker has
    // ended or no entry is left that it has not tried. True when a slide is there.
    bool WaitForFirstSlide();

    // Moves the index to the next usable entry in `direction` (+1 or -1); the new index.
    int Step(int direction);
    // Checks up to `checks` times, `intervalMs` apart, whether the slide of the index is
    // prepared; `onMiss` runs after the first miss. True when it was found before the last
    // check, or when the worker does not run.
    bool WaitForCurrent(int checks, DWORD intervalMs, const std::function<void()>& onMiss);

    bool HasRing() const;
    bool WorkerRunning() const;
    int Index() const;
    // The prepared slide of `index`, or null.
    std::shared_ptr<CImage> Slide(int index) const;
    std::vector<int> PreparedIndexes() const;
    // The flag entries (0 for pictures that could not be prepared).
    std::vector<DWORD> Flags() const;

private:
    struct Entry {
        int index;
        std::shared_ptr<CImage> slide;
    };
    static DWORD WINAPI ThreadMain(LPVOID self);
    void Run();
    // Drops ring entries outside `wanted` and strikes the prepared ones from it.
    void Prune(std::vector<int>& wanted);
    void PrepareOne(int index);
    bool Holds(int index) const;
    bool HasUntried() const;

    mutable CRITICAL_SECTION m_lock;
    HANDLE m_wake = nullptr;  // set when the index moves or the worker is asked to end
    HANDLE m_thread = nullptr;
    bool m_running = false;
    std::vector<DWORD> m_flags;
    int m_index = -1;
    std::vector<Entry> m_ring;  // in preparation order; an index appears at most once
    std::unique_ptr<SlideMaker> m_maker;
};

}  // namespace pictora
