// The encoding thread "TCThread" of one recording file: it creates the file, reserves its
// 512-byte header, encodes the queued capture blocks in frames of 8192 bytes (2048 stereo
// 16-bit samples) through the WMA encoder kit and, when told to close, writes the kit's final
// header over the reserved bytes.
//
//   Start ──> running ──(close event)──> pending output written, header at 0, file closed
//                 └──(allocation, kit creation or encoding failure)──> file closed, header
//                                                                      left zeroed
#pragma once

#include "block_queue.h"

#include <wma_encoder_kit.h>
#include <windows.h>

#include <string>

namespace voxcap {

// Sizes the thread works with.
inline constexpr DWORD kFrameSamples = 2048;
inline constexpr DWORD kFrameBytes = kFrameSamples * 2 * 2;  // stereo, 16 bits
inline constexpr DWORD kKitOutputBytes = 12000;
inline constexpr DWORD kEndWaitMs = 2000;

class EncodingThread {
public:
    // `kit` is the encoder kit's entry (a fake in tests).
    explicit EncodingThread(WmaEncEntryFunction kit = WmaEncEntry) : m_kit(kit) {}
    ~EncodingThread() { End(); }
    EncodingThread(const EncodingThread&) = delete;
    EncodingThread& operator=(const EncodingThread&) = delete;

    // Creates the two events and the thread for `path`, which encodes the blocks of `queue`.
    // False when the events or the thread cannot be made.
    bool Start(HWND window, const std::u16string& path, BlockQueue* queue);
    // Wakes the thread for the blocks appended since it last ran.
    void SignalData();
    // Sets the close event and waits for the thread. After the first 2000 ms the wait goes on:
    // the thread ends after the frame it is on, and its file must be whole before anyone (the
    // playback that follows, the next file of a split) opens it. Then the handles close.
    void End();
    bool Running() const { return m_thread != nullptr; }
    // The thread's result once ended: 0 closed normally, 1 encoding failed, -1 a buffer was
    // not allocated or the kit did not start.
    DWORD Result() const { return m_result; }

private:
    static DWORD WINAPI ThreadStart(LPVOID self) noexcept;
    DWORD Run();

    WmaEncEntryFunction m_kit;
    HANDLE m_dataReady = nullptr;
    HANDLE m_close = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    DWORD m_mode = 1;
    DWORD m_result = 0;
    std::u16string m_path;
    BlockQueue* m_queue = nullptr;
};

}  // namespace voxcap
