// A second program for the tests of messages between programs and the benchmarks (driven by
// nemar::testing::PeerProcess, window_peer.h). It creates a hidden 0x0 window of the class and
// name its arguments give (as the shell does), reports what reaches the window on stdout, and
// carries out the commands it reads on stdin, one per line:
//   find CLASS NAME            -> "found HWND" (either may be "-" for none)
//   send HWND MSG W L          -> "result R"
//   post HWND MSG W L          -> "posted 0|1"
//   broadcast W L              -> "broadcasted": posts the registered test message to all
//   sendloop HWND N            -> "loopdone K": N sends of kSend, K answered right
//   die                        -> ends at once, without destroying its window
//   show X Y W H RRGGBB        -> "shown": moves the window there, shows it and paints it in the
//                                 colour (hex); "show ... top" also makes it topmost
//   hide                       -> "hidden"
//   edit                       -> "edited": an EDIT control fills the window and takes the focus
//   text                       -> "text TEXT": what the EDIT control holds
//   echo N                     -> "echoed" after echoing N packets on descriptor 3 (benchmarks)
// End of input ends it normally. Window messages it reports:
//   kPost -> "post W L"; WM_COPYDATA -> "copydata DWDATA CBDATA TEXT"; the registered message
//   -> "broadcast W L"; WM_SETTEXT -> "settext TEXT"; WM_LBUTTONDOWN/UP -> "down X Y"/"up X Y"
//   and WM_MOUSEMOVE -> "move X Y" (client coordinates); WM_KEYDOWN/UP -> "keydown VK"/
//   "keyup VK", WM_CHAR -> "char CODE" (the loop translates keys as a program's does); kTally is counted silently, and kTallyReport -> "tally N" (the count so far,
//   which it then resets). kSend answers W * 2 + 1; kSendBack sends
//   kSend(L) to window W and answers its answer + 1000; kDie ends the program inside the send.
#include <windows.h>

#include <nemar/utf.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr UINT kPost = WM_USER + 1;
constexpr UINT kSend = WM_USER + 2;
constexpr UINT kSendBack = WM_USER + 3;
constexpr UINT kDie = WM_USER + 4;
constexpr UINT kTally = WM_USER + 5;
constexpr UINT kTallyReport = WM_USER + 6;
constexpr UINT kCommand = WM_APP + 1;
constexpr UINT kInputEnded = WM_APP + 2;

UINT g_broadcast = 0;
HWND g_window = nullptr;
HWND g_edit = nullptr;
unsigned long g_tally = 0;
COLORREF g_color = RGB(0, 0, 0);

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Hex(HWND hwnd) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    return text;
}

HWND ParseHwnd(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoul(text, nullptr, 16)));
}

std::u16string Arg(const std::string& text) {
    return nemar::Utf8ToUtf16(text);
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kPost) {
        Say("post " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    if (msg == kSend)
        return static_cast<LRESULT>(wParam * 2 + 1);
    if (msg == kSendBack)
        return SendMessageW(reinterpret_cast<HWND>(wParam), kSend, static_cast<WPARAM>(lParam), 0) +
               1000;
    if (msg == kDie)
        _exit(4);
    if (msg == kTally) {
        ++g_tally;
        return 0;
    }
    if (msg == kTallyReport) {
        Say("tally " + std::to_string(g_tally));
        g_tally = 0;
        return 0;
    }
    if (msg == g_broadcast) {
        Say("broadcast " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    if (msg == WM_COPYDATA) {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        // Read as a terminated string, as the set's receivers do.
        std::string text = nemar::Utf16ToUtf8(static_cast<const char16_t*>(cds->lpData));
        Say("copydata " + std::to_string(cds->dwData) + " " + std::to_string(cds->cbData) + " " +
            text);
        return 1;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(g_color);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_KEYDOWN || msg == WM_KEYUP) {
        Say(std::string(msg == WM_KEYDOWN ? "keydown " : "keyup ") + std::to_string(wParam));
        return 0;
    }
    if (msg == WM_CHAR) {
        Say("char " + std::to_string(wParam));
        return 0;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE) {
        const char* what = msg == WM_LBUTTONDOWN ? "down " : msg == WM_LBUTTONUP ? "up " : "move ";
        Say(what +
            std::to_string(static_cast<short>(LOWORD(lParam))) + " " +
            std::to_string(static_cast<short>(HIWORD(lParam))));
        return 0;
    }
    if (msg == WM_SETTEXT && lParam)
        Say("settext " + nemar::Utf16ToUtf8(reinterpret_cast<const char16_t*>(lParam)));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "find") {
        std::string cls, name;
        in >> cls >> name;
        std::u16string c = Arg(cls), n = Arg(name);
        Say("found " + Hex(FindWindowW(cls == "-" ? nullptr : c.c_str(),
                                       name == "-" ? nullptr : n.c_str())));
    } else if (verb == "send" || verb == "post") {
        std::string hwnd;
        UINT msg;
        WPARAM w;
        LPARAM l;
        in >> hwnd >> msg >> w >> l;
        if (verb == "send")
            Say("result " + std::to_string(SendMessageW(ParseHwnd(hwnd), msg, w, l)));
        else
            Say("posted " + std::to_string(PostMessageW(ParseHwnd(hwnd), msg, w, l)));
    } else if (verb == "broadcast") {
        WPARAM w;
        LPARAM l;
        in >> w >> l;
        PostMessageW(HWND_BROADCAST, g_broadcast, w, l);
        Say("broadcasted");
    } else if (verb == "sendloop") {
        std::string hwnd;
        int count;
        in >> hwnd >> count;
        int right = 0;
        for (int i = 0; i < count; ++i)
            if (SendMessageW(ParseHwnd(hwnd), kSend, static_cast<WPARAM>(i), 0) == i * 2 + 1)
                ++right;
        Say("loopdone " + std::to_string(right));
    } else if (verb == "show") {
        int x, y, w, h;
        std::string color, top;
        in >> x >> y >> w >> h >> color >> top;
        unsigned long rgb = std::stoul(color, nullptr, 16);
        g_color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        HWND window = g_window;
        SetWindowPos(window, top == "top" ? HWND_TOPMOST : HWND_TOP, x, y, w, h, 0);
        ShowWindow(window, SW_SHOW);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        Say("shown");
    } else if (verb == "hide") {
        ShowWindow(g_window, SW_HIDE);
        Say("hidden");
    } else if (verb == "edit") {
        RECT client;
        GetClientRect(g_window, &client);
        g_edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                 client.right, client.bottom, g_window, nullptr, nullptr, nullptr);
        SetFocus(g_edit);
        Say("edited");
    } else if (verb == "text") {
        WCHAR text[256] = {};
        GetWindowTextW(g_edit, text, 256);
        Say("text " + nemar::Utf16ToUtf8(text));
    } else if (verb == "echo") {
        long count = 0;
        in >> count;
        char packet[256];
        for (long i = 0; i < count; ++i) {
            ssize_t got = ::recv(3, packet, sizeof packet, 0);
            if (got <= 0 || ::send(3, packet, static_cast<std::size_t>(got), 0) != got)
                break;
        }
        Say("echoed");
    } else if (verb == "die") {
        _exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::u16string className = Arg(argv[1]);
    std::u16string windowName = Arg(argv[2]);
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = className.c_str();
    if (!RegisterClassW(&wc))
        return 2;
    g_broadcast = RegisterWindowMessageW(u"NEMAR_TEST_BROADCAST");
    HWND hwnd = CreateWindowExW(0, className.c_str(), windowName.c_str(), WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, nullptr, nullptr);
    if (!hwnd)
        return 2;
    g_window = hwnd;
    DWORD mainThread = GetCurrentThreadId();
    std::thread([mainThread] {
        std::string line;
        while (std::getline(std::cin, line))
            PostThreadMessageW(mainThread, kCommand, 0,
                               reinterpret_cast<LPARAM>(new std::string(line)));
        PostThreadMessageW(mainThread, kInputEnded, 0, 0);
    }).detach();
    Say("ready " + Hex(hwnd));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!msg.hwnd && msg.message == kCommand) {
            auto* line = reinterpret_cast<std::string*>(msg.lParam);
            Run(*line);
            delete line;
            continue;
        }
        if (!msg.hwnd && msg.message == kInputEnded)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(hwnd);
    _exit(0);
}
