// GetDC, GetWindowDC and ReleaseDC. Until windows own surfaces, every window DC draws on one
// screen-sized surface of the process.
#include "gdi/api_guard.h"
#include "gdi/device_context.h"

namespace nemar::gdi {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

std::shared_ptr<Surface> ScreenSurface() {
    static std::shared_ptr<Surface>* surface = new std::shared_ptr<Surface>(
        Surface::Allocate(kScreenWidth, kScreenHeight, PixelFormat::Xrgb32()));
    return *surface;
}

HDC MakeWindowDc() {
    std::shared_ptr<Surface> surface = ScreenSurface();
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto dc = std::make_shared<DeviceContext>(surface, POINT{0, 0},
                                              RegionData(0, 0, kScreenWidth, kScreenHeight));
    return reinterpret_cast<HDC>(InsertObject(std::move(dc)));
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

HDC GetDC(HWND window) {
    return Guarded<HDC>(nullptr, [&] { return MakeWindowDc(); });
}

HDC GetWindowDC(HWND window) {
    return GetDC(window);
}

int ReleaseDC(HWND window, HDC dc) {
    return Guarded<int>(0, [&]() -> int {
        std::shared_ptr<DeviceContext> context = FindDc(dc);
        if (!context || context->Type() != DcType::Window)
            return 0;
        RemoveObject(reinterpret_cast<HGDIOBJ>(dc));
        return 1;
    });
}
