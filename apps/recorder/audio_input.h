// The microphone through waveIn: two 16 KiB capture buffers whose filled headers come back to
// the recorder window as MM_WIM_DATA; each is copied into the block queue and handed straight
// back to the driver, so the window thread never waits for the encoder.
//
//   closed ──Open──> open ──Close──> closed ──Release──> released (buffers and queue empty)
#pragma once

#include "block_queue.h"

#include <mmsystem.h>
#include <windows.h>

#include <memory>

namespace voxcap {

inline constexpr DWORD kCaptureBufferBytes = 16384;

class AudioInput {
public:
    AudioInput() = default;
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Opens the input at 44.1 kHz, 16-bit stereo with `window` as the callback window, queues
    // both buffers and starts capturing. False when the input does not open (no capture device,
    // no memory).
    bool Open(HWND window);
    // Stops capturing; the driver returns both buffers. Only while open.
    void Close();
    // Unprepares both headers, frees both buffers and drops every queued block.
    void Release();
    // MM_WIM_DATA: copies the recorded bytes into the queue and gives the buffer back. False
    // (and nothing queued) once the input is closed.
    bool OnData(WAVEHDR* header);

    bool IsOpen() const { return m_open; }
    BlockQueue& Queue() { return m_queue; }

private:
    HWAVEIN m_waveIn = nullptr;
    std::unique_ptr<BYTE[]> m_buffers[2];
    WAVEHDR m_headers[2] = {};
    bool m_open = false;
    BlockQueue m_queue;
};

}  // namespace voxcap
