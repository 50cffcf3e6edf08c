// TCThread. The device's thread left its file open when it ended early and the window thread
// closed the handles after 2000 ms whether or not the thread had ended; here every way out of
// the thread closes its file, and End waits until the thread has gone.
#include "encoding_thread.h"

#include "write_buffer_file.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace voxcap {

namespace {

// The PCM of up to eight frames may wait here; only the bytes of one unfinished frame stay
// between blocks.
constexpr DWORD kAccumulationBytes = 64 * 1024;
constexpr DWORD kSampleRate = 44100;
constexpr DWORD kBitRate = 128000;
// The vendor kit's own tuning values, passed as the device passes them.
constexpr DWORD kVendorParam = 2000;

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using Buffer = std::unique_ptr<BYTE, FreeDeleter>;

Buffer Allocate(DWORD bytes) {
    return Buffer(static_cast<BYTE*>(std::malloc(bytes)));
}

// Closes the recording file on every way out of the thread.
class RecordingFile {
public:
    explicit RecordingFile(HANDLE file) : m_file(file) {}
    ~RecordingFile() { Close(); }
    void Close() {
        if (m_file != INVALID_HANDLE_VALUE)
            WBCloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    HANDLE Get() const { return m_file; }

private:
    HANDLE m_file;
};

// The kit's encoder, closed with operation 3 on every way out once it was created.
class KitEncoder {
public:
    explicit KitEncoder(WmaEncEntryFunction kit) : m_kit(kit) {}
    ~KitEncoder() { Close(); }
    void Close() {
        if (m_created)
            m_kit(kWmaEncClose, &m_handle, nullptr, nullptr);
        m_created = false;
    }
    KitEncoder(const KitEncoder&) = delete;
    KitEncoder& operator=(const KitEncoder&) = delete;
    int Create(WmaEncSettings* settings) {
        int result = m_kit(kWmaEncCreate, &m_handle, settings, nullptr);
        m_created = true;  // the device closes the kit after a failed creation too
        return result;
    }
    int Call(int operation, void* first, void* second) {
        return m_kit(operation, &m_handle, first, second);
    }

private:
    WmaEncEntryFunction m_kit;
    void* m_handle = nullptr;
    bool m_created = false;
};

WmaEncAllocator g_allocator{std::malloc, std::free,    std::memcpy,
                            std::memset, std::realloc, std::memmove};

}  // namespace

bool EncodingThread::Start(HWND window, const std::u16string& path, BlockQueue* queue) {
    End();
    m_dataReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_close = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_window = window;
    m_mode = 1;
    m_path = path;
    m_queue = queue;
    m_result = 0;
    if (m_dataReady && m_close)
        m_thread = CreateThread(nullptr, 0, ThreadStart, this, 0, nullptr);
    if (m_thread)
        return true;
    End();
    return false;
}

void EncodingThread::SignalData() {
    if (m_dataReady)
        SetEvent(m_dataReady);
}

void EncodingThread::End() {
    if (m_thread) {
        SetEvent(m_close);
        if (WaitForSingleObject(m_thread, kEndWaitMs) == WAIT_TIMEOUT)
            WaitForSingleObject(m_thread, INFINITE);
        GetExitCodeThread(m_thread, &m_result);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    for (HANDLE* event : {&m_dataReady, &m_close}) {
        if (*event)
            CloseHandle(*event);
        *event = nullptr;
    }
}

DWORD WINAPI EncodingThread::ThreadStart(LPVOID self) noexcept {
    try {
        return static_cast<EncodingThread*>(self)->Run();
    } catch (const std::bad_alloc&) {
        return DWORD(-1);
    }
}

DWORD EncodingThread::Run() {
    NKDbgPrintfW(u"[VOXCAP] Start TCThread\n");
    RecordingFile file(WBCreateFile(m_path.c_str()));
    Buffer gathered = Allocate(kAccumulationBytes);
    WmaEncSettings settings{&g_allocator, kSampleRate,   2,
                            16,           kFrameSamples, kBitRate,
                            kVendorParam, kVendorParam,  kKitOutputBytes};

    static const BYTE kReserved[kWmaEncHeaderBytes] = {};
    WBWriteFile(file.Get(), kReserved, sizeof kReserved);

    Buffer output = Allocate(kKitOutputBytes);
    if (!output || !gathered) {
        NKDbgPrintfW(u"[VOXCAP] Stop TCThread because of output buffer allocation error.\n");
        return DWORD(-1);
    }
    Buffer pcm = Allocate(kFrameBytes);
    if (!pcm) {
        NKDbgPrintfW(u"[VOXCAP] Stop TCThread because of pcm buffer allocation error.\n");
        return DWORD(-1);
    }
    KitEncoder kit(m_kit);
    if (kit.Create(&settings) < 0) {
        NKDbgPrintfW(u"[VOXCAP] Stop TCThread because encoder initialization is failed.\n");
        return DWORD(-1);
    }

    WmaEncOutput out{output.get(), 0, kKitOutputBytes};
    DWORD gatheredBytes = 0;
    std::vector<BYTE> block;
    HANDLE events[] = {m_dataReady, m_close};
    for (;;) {
        DWORD woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woke != WAIT_OBJECT_0)
            break;  // the close event (or a failed wait, which ends the file the same way)
        while (m_queue->TakeFirst(block)) {
            for (DWORD taken = 0; taken < block.size();) {
                DWORD n = std::min<DWORD>(DWORD(block.size()) - taken, kFrameBytes - gatheredBytes);
                std::memcpy(gathered.get() + gatheredBytes, block.data() + taken, n);
                gatheredBytes += n;
                taken += n;
                if (gatheredBytes < kFrameBytes)
                    continue;
                gatheredBytes = 0;
                std::memcpy(pcm.get(), gathered.get(), kFrameBytes);
                WmaEncInput in{pcm.get()};
                int result = kit.Call(kWmaEncFrame, &in, &out);
                if (result < 0) {
                    NKDbgPrintfW(u"[VOXCAP] Stop TCThread because encoding is failed.\n");
                    return 1;
                }
                if (result == kWmaEncOk) {
                    WBWriteFile(file.Get(), out.buffer, out.length);
                    out.length = 0;  // written: not pending at the close
                }
            }
        }
    }

    // Output the kit reported without asking for it to be written yet.
    if (out.length)
        WBWriteFile(file.Get(), out.buffer, out.length);
    WmaEncOutput header{output.get(), 0, kKitOutputBytes};
    if (kit.Call(kWmaEncFinish, nullptr, &header) >= 0 && header.length >= kWmaEncHeaderBytes) {
        WBSetFilePointer(file.Get(), 0, FILE_BEGIN);
        WBWriteFile(file.Get(), header.buffer, kWmaEncHeaderBytes);
    }
    kit.Close();
    file.Close();
    NKDbgPrintfW(u"[VOXCAP] Stop TCThread because of closing event.\n");
    return 0;
}

}  // namespace voxcap
