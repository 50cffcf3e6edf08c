// waveIn for the recorder.
#include "audio_input.h"

#include <new>

namespace voxcap {

namespace {
// Each frame is 2 channels x 2 bytes = 4 bytes, so 44100 x 4 = 176400 bytes a second; one
// 16384-byte buffer fills in about 93 ms.
constexpr WAVEFORMATEX kCaptureFormat{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
}

AudioInput::~AudioInput() {
    Close();
    Release();
}

bool AudioInput::Open(HWND window) {
    // A failure here or in waveInOpen leaves the buffers allocated so far in place until Release
    // or the destructor frees them.
    for (auto& buffer : m_buffers) {
        buffer.reset(new (std::nothrow) BYTE[kCaptureBufferBytes]);
        if (!buffer)
            return false;
    }
    if (waveInOpen(&m_waveIn, WAVE_MAPPER, &kCaptureFormat, reinterpret_cast<DWORD_PTR>(window), 0,
                   CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        NKDbgPrintfW(u"[VOXCAP] Failed to open audio input device.\n");
        m_waveIn = nullptr;
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        m_headers[i] = {};
        m_headers[i].lpData = reinterpret_cast<LPSTR>(m_buffers[i].get());
        m_headers[i].dwBufferLength = kCaptureBufferBytes;
        m_headers[i].dwLoops = 1;
        waveInPrepareHeader(m_waveIn, &m_headers[i], sizeof(WAVEHDR));
    }
    for (auto& header : m_headers)
        waveInAddBuffer(m_waveIn, &header, sizeof(WAVEHDR));
    NKDbgPrintfW(u"[VOXCAP] Start audio input.\n");
    waveInStart(m_waveIn);
    m_open = true;
    return true;
}

void AudioInput::Close() {
    if (!m_open)
        return;
    // Cleared before the reset, because waveInReset hands both buffers back as MM_WIM_DATA
    // messages; OnData then refuses them instead of queueing them on a closed device.
    m_open = false;
    NKDbgPrintfW(u"[VOXCAP] Close audio input device.\n");
    // waveInClose fails while buffers are still queued, so the reset has to come first.
    waveInReset(m_waveIn);
    waveInClose(m_waveIn);
}

void AudioInput::Release() {
    if (m_waveIn) {
        for (auto& header : m_headers)
            waveInUnprepareHeader(m_waveIn, &header, sizeof(WAVEHDR));
        m_waveIn = nullptr;
    }
    for (auto& buffer : m_buffers)
        buffer.reset();
    m_queue.Clear();
}

bool AudioInput::OnData(WAVEHDR* header) {
    if (!m_open) {
        NKDbgPrintfW(u"[VOXCAP] Failed to get audio data.\n");
        return false;
    }
    if (header != &m_headers[0] && header != &m_headers[1])
        return false;  // not one of ours: another input's message
    // The copy must be taken before the buffer goes back, since the driver may then overwrite it.
    // If the append runs out of memory, that block is lost but capture goes on.
    m_queue.Append(reinterpret_cast<const BYTE*>(header->lpData), header->dwBytesRecorded);
    waveInAddBuffer(m_waveIn, header, sizeof(WAVEHDR));
    return true;
}

}  // namespace voxcap
