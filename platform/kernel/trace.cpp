// Trace channels and the debug sink: where the platform's diagnostics and a program's own debug
// text end up (stderr, or a test's capture). See <nemar/trace.h> for the line format.
#include <nemar/trace.h>

#include "host/host_debug.h"

#include <nemar/utf.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace nemar {

namespace {

// Sends finished text to one process-wide destination: the installed sink, or stderr when there is
// none. Trace lines are built by Write and program text by ProgramDebugOutput, and both end in
// DebugOutput. One mutex guards the sink and stays held while the sink runs, so a sink must not
// call back into these output functions or SetDebugSink. Channel::Resolve decides from NEMAR_DEBUG
// whether a channel is on and stores the answer in it.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

DebugSink& Sink() {
    static DebugSink sink;
    return sink;
}

}  // namespace

void SetDebugSink(DebugSink sink) {
    // Waits for a sink call in progress, so the old sink is no longer running or reachable once
    // this returns. An empty sink brings stderr back.
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void DebugOutput(std::string_view utf8) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(utf8);
        return;
    }
    // One write per call, so lines of several processes sharing stderr do not interleave.
    std::size_t done = 0;
    while (done < utf8.size()) {
        ssize_t n = ::write(STDERR_FILENO, utf8.data() + done, utf8.size() - done);
        // A short write continues with the remaining bytes, but an error drops them.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
}

void ProgramDebugOutput(std::string_view utf8) {
    host::ForwardDebugOutput(utf8);  // devicehost keeps the last lines for `devicectl log`
    {
        // The scope ends before DebugOutput is called below, because that takes the same
        // non-recursive mutex.
        std::lock_guard lock(SinkMutex());
        if (Sink()) {
            Sink()(utf8);
            return;
        }
    }
    // Only stderr gets the tag and the line-end cleanup; a sink receives the program's text
    // unchanged. For a process "app", "a\r\nb" is written as "app: a\nb\n".
    std::string line = trace::ProcessTag();
    line += ": ";
    for (char c : utf8)
        if (c != '\r')
            line += c;
    if (line.back() != '\n')
        line += '\n';
    DebugOutput(line);
}

namespace trace {

namespace {

// True when NEMAR_DEBUG lists the channel (comma-separated) or says "all".
bool ListedInDebugVariable(const char* name) {
    const char* list = std::getenv("NEMAR_DEBUG");
    if (!list)
        return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        // Without a comma, npos makes this the whole remainder. Items are matched exactly, so a
        // space after a comma becomes part of the name and prevents a match.
        std::string_view item = rest.substr(0, comma);
        if (item == "all" || item == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

const char* ClassName(Class cls) {
    switch (cls) {
        case Class::Err: return "err";
        case Class::Fixme: return "fixme";
        case Class::Warn: return "warn";
        case Class::Trace: return "trace";
    }
    return "?";
}

}  // namespace

bool Channel::Resolve() const {
    bool on = ListedInDebugVariable(name);
    // Relaxed order is enough: the flag guards no other data, and threads resolving at once read
    // the same variable.
    state.store(on ? 2 : 1, std::memory_order_relaxed);
    return on;
}

const std::string& ProcessTag() {
    static const std::string tag = [] {
        std::string name = program_invocation_short_name ? program_invocation_short_name : "?";
        // The length test keeps a name that is just ".exe" from becoming empty. The match is
        // case-sensitive.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
            name.resize(name.size() - 4);
        return name;
    }();
    return tag;
}

void Write(const Channel& channel, Class cls, const char* function, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Output is cut at 1023 bytes plus the terminator; the prefix is added outside this buffer and
    // is never cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = ProcessTag();
    line += ':';
    line += ClassName(cls);
    line += ':';
    line += channel.name;
    line += ": ";
    line += function;
    line += ": ";
    line += text;
    if (line.empty() || line.back() != '\n')
        line += '\n';
    DebugOutput(line);
}

std::string DebugStr(const WCHAR* text) {
    if (!text)
        return "(null)";
    return DebugStr(text, std::char_traits<char16_t>::length(text));
}

std::string DebugStr(const WCHAR* text, std::size_t length) {
    if (!text)
        return "(null)";
    constexpr std::size_t kMaxShown = 200;
    // The limit counts UTF-16 units, so a surrogate pair split at 200 shows its first half as
    // U+FFFD.
    std::string out = "u\"" + Utf16ToUtf8(std::u16string_view(text, std::min(length, kMaxShown)));
    out += length > kMaxShown ? "\"..." : "\"";
    return out;
}

std::string DebugStr(const RECT& rect) {
    char text[80];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", static_cast<int>(rect.left),
                  static_cast<int>(rect.top), static_cast<int>(rect.right),
                  static_cast<int>(rect.bottom));
    return text;
}

}  // namespace trace
}  // namespace nemar
