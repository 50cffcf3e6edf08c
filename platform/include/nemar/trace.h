// Diagnostics of the platform and the programs (folder: platform/kernel).
//
// Each file names its channel once at the top (NEMAR_TRACE_CHANNEL(gdi); or the program tag),
// then writes NEMAR_ERR / NEMAR_FIXME / NEMAR_WARN / NEMAR_TRACE with a printf format. A line
// reads "<process>:<class>:<channel>: <function>: <text>". ERR and FIXME print by default
// (FIXME once per call site); NEMAR_DEBUG=gdi,host or =all adds WARN and TRACE for those
// channels. A channel that is off costs one branch and formats nothing.
//
// A program's own debug text (OutputDebugStringW, NKDbgPrintfW) is behaviour, not diagnostics:
// it goes through DebugOutput below, so tests can capture it verbatim.
#pragma once

#include <windef.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace nemar::trace {

enum class Class { Err, Fixme, Warn, Trace };

struct Channel {
    const char* name;
    // 0 = not yet looked up in NEMAR_DEBUG, 1 = off, 2 = on.
    mutable std::atomic<int> state{0};
    bool Verbose() const {
        int s = state.load(std::memory_order_relaxed);
        return s == 2 || (s == 0 && Resolve());
    }
    bool Resolve() const;
};

void Write(const Channel& channel, Class cls, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Printable forms of device values for trace lines (UTF-8, quoted, shortened when long).
std::string DebugStr(const WCHAR* text);
std::string DebugStr(const WCHAR* text, std::size_t length);
std::string DebugStr(const RECT& rect);

// The name this process goes by in trace lines ("hubcore" for hubcore.exe).
const std::string& ProcessTag();

}  // namespace nemar::trace

namespace nemar {

// Where a program's debug text (OutputDebugStringW, NKDbgPrintfW) and the trace lines go: stderr
// by default. A test installs a sink to capture the exact text, as UTF-8, one call per write.
using DebugSink = std::function<void(std::string_view utf8)>;
void SetDebugSink(DebugSink sink);  // an empty sink restores stderr
void DebugOutput(std::string_view utf8);

// A program's own debug text: exactly as written to a test's sink, or to stderr behind the
// process tag.
void ProgramDebugOutput(std::string_view utf8);

}  // namespace nemar

#define NEMAR_TRACE_CHANNEL(name) \
    [[maybe_unused]] static const ::nemar::trace::Channel nemar_trace_channel_{#name}

#define NEMAR_ERR(...)                                                                       \
    ::nemar::trace::Write(nemar_trace_channel_, ::nemar::trace::Class::Err, __func__, \
                          __VA_ARGS__)
#define NEMAR_FIXME(...)                                                                    \
    do {                                                                                    \
        static std::atomic<bool> nemar_fixme_said_{false};                                  \
        if (!nemar_fixme_said_.exchange(true))                                              \
            ::nemar::trace::Write(nemar_trace_channel_, ::nemar::trace::Class::Fixme, __func__, \
                                  __VA_ARGS__);                                             \
    } while (0)
#define NEMAR_WARN(...)                                                                       \
    do {                                                                                      \
        if (nemar_trace_channel_.Verbose())                                                   \
            ::nemar::trace::Write(nemar_trace_channel_, ::nemar::trace::Class::Warn, __func__, \
                                  __VA_ARGS__);                                               \
    } while (0)
#define NEMAR_TRACE(...)                                                                       \
    do {                                                                                       \
        if (nemar_trace_channel_.Verbose())                                                    \
            ::nemar::trace::Write(nemar_trace_channel_, ::nemar::trace::Class::Trace, __func__, \
                                  __VA_ARGS__);                                                \
    } while (0)
