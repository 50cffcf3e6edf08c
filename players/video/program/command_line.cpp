#include "command_line.h"

#include "device/program_messages.h"

namespace cinora {

namespace {
constexpr std::u16string_view kAutoPlaySwitch = u"/AUTOPLAY /FN:";
}

std::optional<std::u16string> PendingPathFromCommandLine(std::u16string_view line) {
    const size_t at = line.find(kAutoPlaySwitch);
    if (at == std::u16string_view::npos)
        return std::nullopt;
    std::u16string_view path = line.substr(at + kAutoPlaySwitch.size());
    // The device cut a fixed count from the start of the whole line, which only fitted a
    // switch at its very beginning; the quotes are dropped here only where they are.
    if (!path.empty() && path.front() == u'"') {
        path.remove_prefix(1);
        if (!path.empty() && path.back() == u'"')
            path.remove_suffix(1);
    }
    return std::u16string(path);
}

std::optional<std::u16string> PendingPathFromCopyData(const COPYDATASTRUCT& data) {
    if (data.dwData != COPYDATA_OPEN_FILE || !data.lpData)
        return std::nullopt;
    // Only the characters sent count: a block without a NUL must not be read past its end.
    size_t limit = data.cbData / sizeof(WCHAR);
    if (limit > MAX_PATH)
        limit = MAX_PATH;
    const auto* text = static_cast<const WCHAR*>(data.lpData);
    size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return std::u16string(text, length);
}

}  // namespace cinora
