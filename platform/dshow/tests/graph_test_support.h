// A filter graph made by CoCreateInstance in a media test root, with the WAV it plays into.
#pragma once

#include <nemar/com_ptr.h>
#include <nemar/testing/media_fixtures.h>

#include <control.h>
#include <dshow.h>
#include <winuser.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace nemar::dshow_testing {

// The test library's media fixtures, under the names the graph tests use.
using nemar::testing::MakeTone;
using nemar::testing::MediaTestRoot;
using nemar::testing::ReadWav;
using nemar::testing::WavContents;

// Points the audio renderer at a WAV file, unpaced, for the life of the object.
class WavOutput {
public:
    explicit WavOutput(std::string hostPath) : m_path(std::move(hostPath)) {
        setenv("NEMAR_AUDIO_OUT", m_path.c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
    ~WavOutput() {
        unsetenv("NEMAR_AUDIO_OUT");
        unsetenv("NEMAR_AUDIO_PACE");
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A top-level window of a class of its own that handles nothing itself, gone with the object.
class TestWindow {
public:
    explicit TestWindow(const char16_t* className, DWORD style = WS_POPUP, int width = 1,
                        int height = 1)
        : m_className(className) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = className;
        EXPECT_NE(RegisterClassW(&windowClass), 0);
        m_hwnd = CreateWindowExW(0, className, u"", style, 0, 0, width, height, nullptr, nullptr,
                                 nullptr, nullptr);
        EXPECT_NE(m_hwnd, nullptr);
    }
    ~TestWindow() {
        DestroyWindow(m_hwnd);
        UnregisterClassW(m_className, nullptr);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Get() const { return m_hwnd; }

    // Takes the window's messages until `message` arrives (true, in *got) or timeoutMs pass.
    bool WaitFor(UINT message, MSG* got, UINT timeoutMs = 20000) {
        constexpr UINT_PTR kDeadline = 0x7E57;
        SetTimer(m_hwnd, kDeadline, timeoutMs, nullptr);
        bool arrived = false;
        while (GetMessageW(got, m_hwnd, 0, 0) > 0) {
            if (got->message == message) {
                arrived = true;
                break;
            }
            if (got->message == WM_TIMER && got->wParam == kDeadline)
                break;
            DispatchMessageW(got);
        }
        KillTimer(m_hwnd, kDeadline);
        return arrived;
    }

private:
    const char16_t* m_className;
    HWND m_hwnd = nullptr;
};

// Overwrites with 0xFF the data of an AVI file's video chunks ("00dc" in its "movi" list),
// count of them from the first-th (0 for the first). False when none was damaged.
inline bool DamageVideoChunks(const std::string& hostPath, int first, int count) {
    std::fstream file(hostPath, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = bytes.find("movi");
    if (at == std::string::npos)
        return false;
    int index = 0, damaged = 0;
    for (at += 4; at + 8 <= bytes.size() && damaged < count && bytes.compare(at, 4, "idx1");) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);  // little-endian, as the host
        if (!bytes.compare(at, 4, "00dc") && index++ >= first && at + 8 + size <= bytes.size()) {
            bytes.replace(at + 8, size, size, '\xFF');
            ++damaged;
        }
        at += 8 + size + (size & 1);
    }
    file.clear();
    file.seekp(0);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return damaged > 0 && bool(file);
}

struct Graph {
    nemar::ComPtr<IGraphBuilder> builder;
    nemar::ComPtr<IMediaControl> control;
    nemar::ComPtr<IMediaEventEx> events;
    nemar::ComPtr<IMediaSeeking> seeking;
    nemar::ComPtr<IBasicAudio> audio;

    static Graph Create() {
        Graph graph;
        EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IGraphBuilder, graph.builder.OutVoid()),
                  S_OK);
        if (graph.builder) {
            graph.builder.As(IID_IMediaControl, &graph.control);
            graph.builder.As(IID_IMediaEventEx, &graph.events);
            graph.builder.As(IID_IMediaSeeking, &graph.seeking);
            graph.builder.As(IID_IBasicAudio, &graph.audio);
        }
        return graph;
    }

    // A graph with the file rendered whose events are told to the window as message 6025.
    static Graph RenderedFor(const std::u16string& devicePath, HWND notifyWindow) {
        Graph graph = Create();
        if (graph.builder) {
            EXPECT_EQ(graph.builder->RenderFile(devicePath.c_str(), nullptr), S_OK);
            EXPECT_EQ(
                graph.events->SetNotifyWindow(reinterpret_cast<OAHWND>(notifyWindow), 6025, 0),
                S_OK);
        }
        return graph;
    }

    // Runs to the end; the completion code, or 0 when none came within the time-out.
    long PlayToEnd(long timeoutMs = 60000) {
        if (FAILED(control->Run()))
            return 0;
        long code = 0;
        if (events->WaitForCompletion(timeoutMs, &code) != S_OK)
            return 0;
        return code;
    }
};

}  // namespace nemar::dshow_testing
