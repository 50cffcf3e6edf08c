// Where flushed damage goes: a test's sink when one is set, devicehost otherwise.
#include "panel_link.h"

#include "host_windows.h"

#include <mutex>

namespace nemar::user {
namespace {

std::mutex g_sinkLock;
DamageSink& Sink() {
    static DamageSink* sink = new DamageSink;
    return *sink;
}

}  // namespace

void SetDamageSink(DamageSink sink) {
    std::lock_guard lock(g_sinkLock);
    Sink() = std::move(sink);
}

void ReportDamageToPanel(HWND topLevel, const std::vector<RECT>& rects) {
    DamageSink sink;
    {
        std::lock_guard lock(g_sinkLock);
        sink = Sink();
    }
    if (sink)
        sink(topLevel, rects);
    else if (UseHost())
        HostSurfaceDamage(topLevel, rects);
}

}  // namespace nemar::user
