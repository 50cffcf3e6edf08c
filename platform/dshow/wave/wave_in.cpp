// waveIn: one capture thread per open input fills the queued buffers from the capture source
// (capture_source.h) and hands each back, full, to the callback window. Handles are checked
// against the open inputs, so a call on a closed input answers MMSYSERR_INVALHANDLE instead of
// touching freed memory. While a program has switched SPK1:'s microphone input off, what the
// source captures is replaced by silence, as the device's switched-off input records it.
#include "wave/capture_source.h"
#include "wave/media_library.h"

#include <mmsystem.h>
#include <winuser.h>
#include <nemar/trace.h>

#include "host/hardware_client.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// An open that passes its checks gets a capture source, wraps it in a WaveInput with its own
// thread, and records that in OpenInputs under a handle made from the object's address. Later
// calls look the handle up and hold a shared_ptr while they use the input, so a close on another
// thread cannot free it beneath them. Buffers join the queue through waveInAddBuffer and leave
// from its front, filled by Loop or returned by Stop. Each input's mutex covers its queue and the
// starting, stopping and reading of its source.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::audio {

namespace {

// The capture thread wakes this often to take what the source captured meanwhile.
constexpr auto kTick = std::chrono::milliseconds(10);
// How often the capture thread asks devicehost for the microphone input switch.
constexpr auto kSwitchCheck = std::chrono::milliseconds(50);

// The switch as devicehost keeps it; on without a devicehost, so capture in a bare test process
// hears its source.
bool MicrophoneInputOn() {
    // A non-zero result decides the answer alone, so the zeroed micInputOn is not mistaken for a
    // switch turned off.
    host::HardwareReply state{};
    return host::ReadHardwareState(&state) != 0 || state.micInputOn != 0;
}

OpenCaptureSourceFunction SourceOpener() {
    return reinterpret_cast<OpenCaptureSourceFunction>(
        MediaLibraryExport(kOpenCaptureSourceExport));
}

// The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs nBlockAlign 2
// * 16 / 8 = 4 and nAvgBytesPerSec 176400. An accepted nBlockAlign is at least 1, so the modulo in
// Loop never divides by zero.
bool IsCapturablePcm(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nSamplesPerSec >= 1000 && format.nSamplesPerSec <= 192000 &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

// The queue holds the caller's own headers, not copies, so a header and its data must stay valid
// from Add until it is handed back.
class WaveInput {
public:
    WaveInput(const WAVEFORMATEX& format, std::unique_ptr<CaptureSource> source, HWND window)
        : m_blockAlign(format.nBlockAlign),
          m_silence(format.wBitsPerSample == 8 ? 0x80 : 0),
          m_source(std::move(source)),
          m_window(window) {
        // Started in the body, once the other members are initialised, because Loop uses them at
        // once. It idles until Start sets m_running.
        m_thread = std::thread([this] { Loop(); });
    }
    ~WaveInput() { Shut(); }

    HWAVEIN Handle() { return reinterpret_cast<HWAVEIN>(this); }

    // Posts rather than sends, so it can run with m_mutex held without waiting for the window's
    // thread. Without a window it does nothing, and the program has to watch WHDR_DONE instead.
    void Notify(UINT message, WAVEHDR* header = nullptr) {
        if (m_window)
            PostMessageW(m_window, message, reinterpret_cast<WPARAM>(Handle()),
                         reinterpret_cast<LPARAM>(header));
    }

    MMRESULT Add(WAVEHDR* header) {
        std::lock_guard lock(m_mutex);
        if (!(header->dwFlags & WHDR_PREPARED))
            return WAVERR_UNPREPARED;
        if (header->dwFlags & WHDR_INQUEUE)
            return WAVERR_STILLPLAYING;
        // A buffer shorter than one sample block would have a usable length of zero in Loop.
        if (!header->lpData || header->dwBufferLength < m_blockAlign)
            return MMSYSERR_INVALPARAM;
        header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        // Loop takes dwBytesRecorded as its write position, so a reused buffer has to start again
        // from 0.
        header->dwBytesRecorded = 0;
        header->lpNext = nullptr;
        m_queue.push_back(header);
        m_wake.notify_all();
        return MMSYSERR_NOERROR;
    }

    void Start() {
        std::lock_guard lock(m_mutex);
        if (m_running)
            return;
        m_running = true;
        m_source->Start();
        m_wake.notify_all();
    }

    // Stops; the buffer being filled goes back if it holds anything (all buffers: `all`).
    void Stop(bool all) {
        // Taking the lock waits out a read in progress, so no buffer goes back while the capture
        // thread is writing to it.
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_source->Stop();
        // With 400 bytes in the front buffer and two empty ones behind it, Stop(false) returns the
        // first and keeps the others queued; Stop(true) returns all three, the empty ones with
        // dwBytesRecorded 0.
        while (!m_queue.empty() && (all || m_queue.front()->dwBytesRecorded > 0)) {
            HandBackLocked();
            if (!all)
                break;
        }
    }

    bool HasQueued() {
        std::lock_guard lock(m_mutex);
        return !m_queue.empty();
    }

    // Runs from waveInClose and again from the destructor, where m_quit prevents a second join.
    // The lock is released before the join because Loop must retake it to leave its wait, and the
    // source goes only after the thread that reads it has ended.
    void Shut() {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
        m_source.reset();
    }

private:
    // Needs m_mutex held and a queue that is not empty. The flags change before the message is
    // posted, so its receiver finds the header done and can queue it again.
    void HandBackLocked() {
        WAVEHDR* header = m_queue.front();
        m_queue.pop_front();
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        Notify(MM_WIM_DATA, header);
    }

    // Fills the first queued buffer with what the source has; a full one goes back at once
    // and the next is filled without waiting for the next tick.
    void Loop() {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_running && !m_queue.empty()) {
                RefreshSwitch();
                WAVEHDR* header = m_queue.front();
                // Only whole sample blocks are filled: with 4-byte blocks a buffer of 1001 bytes
                // is full at 1000.
                DWORD usable = header->dwBufferLength - header->dwBufferLength % m_blockAlign;
                BYTE* at = reinterpret_cast<BYTE*>(header->lpData) + header->dwBytesRecorded;
                auto read = DWORD(m_source->Read(at, usable - header->dwBytesRecorded));
                // The source is read even while the switch is off, so the silence keeps the
                // source's pace and the sound captured meanwhile does not turn up later.
                if (!m_inputOn)
                    std::memset(at, m_silence, read);
                header->dwBytesRecorded += read;
                if (header->dwBytesRecorded >= usable) {
                    HandBackLocked();
                    continue;
                }
            }
            // The wait releases the mutex, which lets the other calls in. Add, Start and Shut cut
            // it short; a partly filled buffer stays at the front and continues on a later pass.
            m_wake.wait_for(lock, kTick);
        }
    }

    // Passes within 50 ms of the last check reuse m_inputOn, which spares devicehost a request on
    // each 10 ms tick.
    void RefreshSwitch() {
        auto now = std::chrono::steady_clock::now();
        if (now - m_switchCheckedAt < kSwitchCheck)
            return;
        m_switchCheckedAt = now;
        m_inputOn = MicrophoneInputOn();
    }

    const DWORD m_blockAlign;
    const BYTE m_silence;  // 8-bit PCM is unsigned: its silence is 0x80
    bool m_inputOn = true;
    std::chrono::steady_clock::time_point m_switchCheckedAt{};
    std::unique_ptr<CaptureSource> m_source;
    const HWND m_window;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WAVEHDR*> m_queue;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_thread;
};

// The open inputs by handle.
class OpenInputs {
public:
    static OpenInputs& Get() {
        static OpenInputs inputs;
        return inputs;
    }
    HWAVEIN Add(std::shared_ptr<WaveInput> input) {
        std::lock_guard lock(m_mutex);
        // Read before the move below, which leaves `input` empty.
        HWAVEIN handle = input->Handle();
        m_inputs[handle] = std::move(input);
        return handle;
    }
    std::shared_ptr<WaveInput> Find(HWAVEIN handle) {
        std::lock_guard lock(m_mutex);
        auto found = m_inputs.find(handle);
        return found == m_inputs.end() ? nullptr : found->second;
    }
    // Hands the registry's reference to the caller, so the thread is joined outside this lock.
    // When two threads remove the same handle, only one gets the input.
    std::shared_ptr<WaveInput> Remove(HWAVEIN handle) {
        std::lock_guard lock(m_mutex);
        auto found = m_inputs.find(handle);
        if (found == m_inputs.end())
            return nullptr;
        std::shared_ptr<WaveInput> input = std::move(found->second);
        m_inputs.erase(found);
        return input;
    }

private:
    std::mutex m_mutex;
    std::map<HWAVEIN, std::shared_ptr<WaveInput>> m_inputs;
};

MMRESULT CheckHeader(LPWAVEHDR header, UINT headerSize) {
    return header && headerSize >= sizeof(WAVEHDR) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

}  // namespace

}  // namespace nemar::audio

using nemar::audio::OpenInputs;

MMRESULT waveInOpen(LPHWAVEIN waveIn, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR /*instance*/, DWORD flags) {
    bool query = flags & WAVE_FORMAT_QUERY;
    if (!format || (!waveIn && !query))
        return MMSYSERR_INVALPARAM;
    // Cleared before the remaining checks, so an open that fails in them leaves a null handle.
    if (waveIn)
        *waveIn = nullptr;
    if (deviceId != WAVE_MAPPER && deviceId != 0)
        return MMSYSERR_BADDEVICEID;
    DWORD callbackType = flags & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW)
        return MMSYSERR_NOTSUPPORTED;
    HWND window = callbackType == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
    if (callbackType == CALLBACK_WINDOW && !IsWindow(window))
        return MMSYSERR_INVALPARAM;
    if (!nemar::audio::IsCapturablePcm(*format))
        return WAVERR_BADFORMAT;
    // A query ends here, without loading the media library or opening a source.
    if (query)
        return MMSYSERR_NOERROR;

    auto open = nemar::audio::SourceOpener();
    std::unique_ptr<nemar::audio::CaptureSource> source(open ? open(format) : nullptr);
    if (!source)
        return MMSYSERR_NODRIVER;
    auto input = std::make_shared<nemar::audio::WaveInput>(*format, std::move(source), window);
    *waveIn = OpenInputs::Get().Add(input);
    // Posted once the handle is registered and stored, so the window can use it on receiving the
    // message.
    input->Notify(MM_WIM_OPEN);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN waveIn) {
    auto input = OpenInputs::Get().Find(waveIn);
    if (!input)
        return MMSYSERR_INVALHANDLE;
    // Buffers that waveInStop left queued have to come back through waveInReset before the input
    // can close.
    if (input->HasQueued())
        return WAVERR_STILLPLAYING;
    if (!OpenInputs::Get().Remove(waveIn))
        return MMSYSERR_INVALHANDLE;  // closed meanwhile by another thread
    // Joining first means the capture thread posts no MM_WIM_DATA after MM_WIM_CLOSE.
    input->Shut();
    input->Notify(MM_WIM_CLOSE);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInPrepareHeader(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize) {
    if (!OpenInputs::Get().Find(waveIn))
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = nemar::audio::CheckHeader(header, headerSize))
        return result;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize) {
    if (!OpenInputs::Get().Find(waveIn))
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = nemar::audio::CheckHeader(header, headerSize))
        return result;
    // A queued header is still in use by the capture thread, so it stays prepared until handed
    // back.
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize) {
    auto input = OpenInputs::Get().Find(waveIn);
    if (!input)
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = nemar::audio::CheckHeader(header, headerSize))
        return result;
    return input->Add(header);
}

MMRESULT waveInStart(HWAVEIN waveIn) {
    auto input = OpenInputs::Get().Find(waveIn);
    if (!input)
        return MMSYSERR_INVALHANDLE;
    input->Start();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN waveIn) {
    auto input = OpenInputs::Get().Find(waveIn);
    if (!input)
        return MMSYSERR_INVALHANDLE;
    input->Stop(false);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN waveIn) {
    auto input = OpenInputs::Get().Find(waveIn);
    if (!input)
        return MMSYSERR_INVALHANDLE;
    // Returns the empty buffers too, which leaves the queue as waveInClose needs it.
    input->Stop(true);
    return MMSYSERR_NOERROR;
}
