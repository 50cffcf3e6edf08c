#include "player_control.h"

#include "device/program_messages.h"

#include <algorithm>

namespace tunora {
namespace {

// Pages as bits: page n is bit n.
constexpr unsigned Pages(std::initializer_list<int> pages) {
    unsigned bits = 0;
    for (int page : pages)
        bits |= 1u << page;
    return bits;
}
constexpr unsigned kAllPages = Pages({1, 2, 3, 4, 5, 6});

struct ControlRow {
    WPARAM code;
    unsigned pages;
    ControlAction action;
};
// First matching row wins.
constexpr ControlRow kControlRows[] = {
    {1, kAllPages, ControlAction::PlayPause},
    {3, kAllPages, ControlAction::ToggleAB},
    {4, kAllPages, ControlAction::Stop},
    {6, kAllPages, ControlAction::SeekBack},
    {7, kAllPages, ControlAction::SeekForward},
    {36, kAllPages, ControlAction::Previous},
    {37, kAllPages, ControlAction::Next},
    {43, Pages({1}), ControlAction::ListPageUp},
    {43, Pages({2, 3, 4, 5, 6}), ControlAction::ViewUp},
    {44, Pages({1}), ControlAction::ListPageDown},
    {44, Pages({2, 3, 4, 5, 6}), ControlAction::ViewDown},
    {45, Pages({2, 5}), ControlAction::ViewBack},
    {45, Pages({4, 6}), ControlAction::ViewDecrease},
    {46, Pages({2, 5}), ControlAction::StartChosen},
    {46, Pages({4, 6}), ControlAction::ViewIncrease},
    {51, kAllPages, ControlAction::NextTab},
    {52, kAllPages, ControlAction::FolderTab},
    {70, Pages({2, 3, 5}), ControlAction::StartChosen},
    {300, kAllPages, ControlAction::Pause},
    // The device's 302 went on to search \NAND\Media\Music for a file, behind a test that
    // never passed; the search stays off.
    {302, Pages({1, 6}), ControlAction::PlayPauseNoToggle},
    {302, Pages({2, 3}), ControlAction::StartChosen},
};

constexpr DWORD kUsbNoticeIgnored[] = {0x2209, 0x2301, 0x2401, 0x2501, 0x2503};
constexpr size_t kMaxPathChars = 260;

}  // namespace

ControlAction PlayerControlAction(WPARAM code, int page) {
    if (page < 1 || page > 6)
        return ControlAction::None;
    for (const ControlRow& row : kControlRows)
        if (row.code == code && (row.pages & (1u << page)))
            return row.action;
    return ControlAction::None;
}

int NextTabPage(int page) {
    return page >= 6 || page < 1 ? 1 : page + 1;
}

bool IgnoresUsbNotice(DWORD productId) {
    return std::find(std::begin(kUsbNoticeIgnored), std::end(kUsbNoticeIgnored), productId) !=
           std::end(kUsbNoticeIgnored);
}

std::optional<std::u16string> CopyDataOpenPath(const COPYDATASTRUCT& data) {
    if (data.dwData != COPYDATA_OPEN_FILE || !data.lpData)
        return std::nullopt;
    // The device read the text up to its terminator wherever that lay; now it stays within
    // the bytes sent and within a path's length.
    const size_t chars = std::min<size_t>(data.cbData / sizeof(WCHAR), kMaxPathChars);
    const std::u16string_view text(static_cast<const WCHAR*>(data.lpData), chars);
    return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace tunora
