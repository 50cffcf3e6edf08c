// PanelDisplay over SDL2.
#include "devicehost/panel_display.h"

#include <nemar/driver_contract.h>
#include <nemar/trace.h>
#include <winuser.h>

#include <SDL.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {
namespace {

// How often the display thread looks for a new frame when nothing wakes it: 60 per second.
constexpr int kFrameMs = 16;

// SDL's keys as the device's virtual keys; letters and digits map to themselves.
struct KeyMapping {
    SDL_Keycode sdl;
    std::uint32_t vk;
};
constexpr KeyMapping kKeys[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_F1, VK_F1},
    {SDLK_F12, VK_F12},
};

// Gives 0 for a key without a mapping, which Run then drops. The ranges are tried before the
// table: SDLK_c is 'A' + 2, so 'C', and SDLK_F5 is VK_F1 + 4.
std::uint32_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<std::uint32_t>(key - SDLK_F1);
    for (const KeyMapping& k : kKeys)
        if (k.sdl == key)
            return k.vk;
    return 0;
}

}  // namespace

// Only the presence of a variable counts, so one set to an empty string also passes. Whether a
// window can really be opened is known only after Start.
bool PanelDisplay::HostHasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
}

// The stop flag is set before the wake, so the woken thread sees it and leaves its loop. The
// descriptor is closed after the join because Push writes to it from that thread. When Start never
// ran or failed, there is no thread to join and SDL is not called.
PanelDisplay::~PanelDisplay() {
    m_stop = true;
    if (m_thread.joinable()) {
        FrameChanged();
        m_thread.join();
    }
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

bool PanelDisplay::Start() {
    // The descriptor must exist before the thread starts, since Push may use it as soon as the
    // window receives input.
    m_eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_eventFd < 0)
        return false;
    m_thread = std::thread([this] { Run(); });
    std::unique_lock lock(m_startLock);
    // The state is tested under the lock that report takes, so a result that arrives before this
    // wait is not missed.
    m_started.wait(lock, [&] { return m_startState != 0; });
    if (m_startState < 0) {
        // A failed Run returns right after its report, so this join is short, and it leaves the
        // destructor no thread to wake.
        m_thread.join();
        return false;
    }
    return true;
}

std::vector<PanelEvent> PanelDisplay::TakeEvents() {
    std::uint64_t count;
    // The counter is cleared before the queue is taken. The other way round, an event pushed in
    // between would lose its signal and sit in the queue until the next input. This order costs at
    // most one wake that finds the queue empty. The descriptor does not block, so a call without a
    // signal returns at once.
    [[maybe_unused]] ssize_t got = ::read(m_eventFd, &count, sizeof count);
    std::lock_guard lock(m_lock);
    std::vector<PanelEvent> events(m_events.begin(), m_events.end());
    m_events.clear();
    return events;
}

// The event carries nothing and Run has no case for it: its arrival ends the wait there, and the
// loop then compares versions. SDL allows pushing from any thread.
void PanelDisplay::FrameChanged() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

// The pointer is stored before the wake, so the next pass already sees the new output. Run
// compares addresses as well as versions, so two outputs with equal version numbers are still told
// apart.
void PanelDisplay::Show(PanelCompositor& shown) {
    m_shown = &shown;
    FrameChanged();
}

// The event is queued before the signal, so a reader woken by it finds the event. Signals add up:
// three pushes leave 3 in the counter, and one read clears them all.
void PanelDisplay::Push(const PanelEvent& event) {
    {
        std::lock_guard lock(m_lock);
        m_events.push_back(event);
    }
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_eventFd, &one, sizeof one);
}

// The display thread's whole life: it creates the window, reports the outcome to Start, then pumps
// input and draws until m_stop, and destroys everything itself, as SDL wants one thread for its
// window.
void PanelDisplay::Run() {
    auto report = [&](int state) {
        std::lock_guard lock(m_startLock);
        m_startState = state;
        m_started.notify_all();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        NEMAR_WARN("no panel window: %s", SDL_GetError());
        report(-1);
        return;
    }
    int width = 0;
    int height = 0;
    {
        PanelCompositor& shown = *m_shown.load();
        std::lock_guard lock(shown.Lock());
        width = shown.Width();
        height = shown.Height();
    }
    SDL_Window* window = SDL_CreateWindow("NemarApp", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    // Each creation step depends on the one before, so a null texture stands for a failure of any
    // of them. The error text is read before the cleanup calls, which could replace it.
    if (!texture) {
        NEMAR_WARN("no panel window: %s", SDL_GetError());
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        report(-1);
        return;
    }
    // Pointer positions come in the shown output's pixels whatever the window's size.
    SDL_RenderSetLogicalSize(renderer, width, height);
    report(1);
    // No framebuffer matches the null output below, so the first pass always draws.
    std::uint64_t shownVersion = ~std::uint64_t{0};
    const PanelCompositor* shownOutput = nullptr;
    bool buttonDown = false;
    while (!m_stop) {
        SDL_Event event;
        // The queue is drained before drawing, so a burst of mouse moves costs one frame, not one
        // each.
        if (SDL_WaitEventTimeout(&event, kFrameMs)) {
            do {
                switch (event.type) {
                    case SDL_QUIT:
                        Push({PanelEvent::Kind::Quit});
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT) {
                            buttonDown = event.type == SDL_MOUSEBUTTONDOWN;
                            TouchPhase phase = buttonDown ? TouchPhase::Down : TouchPhase::Up;
                            Push({PanelEvent::Kind::Pointer, static_cast<std::uint32_t>(phase),
                                  event.button.x, event.button.y});
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        // The touch screen reports movement only while touched.
                        if (buttonDown)
                            Push({PanelEvent::Kind::Pointer,
                                  static_cast<std::uint32_t>(TouchPhase::Move), event.motion.x,
                                  event.motion.y});
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP:
                        if (std::uint32_t vk = VirtualKey(event.key.keysym.sym))
                            Push({PanelEvent::Kind::Key, event.type == SDL_KEYUP ? 1u : 0u, 0, 0,
                                  vk});
                        break;
                    default:
                        break;
                }
            } while (SDL_PollEvent(&event));
        }
        {
            // The pointer is loaded once per pass, because Show may change it meanwhile. The lock
            // covers the comparison, any resize and the upload, so size, version and pixels belong
            // to the same frame.
            PanelCompositor& output = *m_shown.load();
            std::lock_guard lock(output.Lock());
            if (&output == shownOutput && output.Version() == shownVersion)
                continue;
            shownOutput = &output;
            shownVersion = output.Version();
            if (output.Width() != width || output.Height() != height) {
                // Another output went live, or the live one changed its raster: the window
                // takes its size.
                SDL_Texture* resized =
                    SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, output.Width(), output.Height());
                // The old texture is destroyed only once its replacement exists, so a failure here
                // leaves a usable one.
                if (!resized)
                    continue;
                SDL_DestroyTexture(texture);
                texture = resized;
                width = output.Width();
                height = output.Height();
                SDL_SetWindowSize(window, width, height);
                SDL_RenderSetLogicalSize(renderer, width, height);
            }
            // The pixels are copied into the texture with a row pitch in bytes, 3200 for 800
            // pixels. The lock ends with this block, so presenting does not hold up composition.
            SDL_UpdateTexture(texture, nullptr, output.Pixels().data(), width * 4);
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace nemar::host
