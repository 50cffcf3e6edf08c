// Screens of visible entries, the current screen and the tile geometry (see menu_model.h).
#include "menu_model.h"

#include <winuser.h>

#include <algorithm>

namespace menu_movie {
namespace {

// Derives the screens to show from the loaded description and the host's variables, and keeps the
// index of the current one. Loading or setting an ordinary variable rebuilds the whole list, while
// the arrangement variable only moves the index. BuildScreens leaves the index alone, so its
// callers put it in range. The list may be empty with the index at 0, which is why the lookups
// check for a current screen first.
const MenuColours kNoColours{RGB(0, 0, 0), RGB(0, 0, 0)};

}  // namespace

void MenuModel::Load(std::optional<MenuDescription> description) {
    m_description = std::move(description);
    m_variables.clear();
    m_current = 0;
    BuildScreens();
}

const MenuColours& MenuModel::Colours() const {
    return m_description ? m_description->colours : kNoColours;
}

// One rather than zero when nothing is loaded, as TileRect divides by it.
int MenuModel::Columns() const { return m_description ? m_description->columns : 1; }
int MenuModel::Rows() const { return m_description ? m_description->rows : 1; }

void MenuModel::SetVariable(const std::u16string& name, const std::u16string& value) {
    m_variables[name] = value;
    if (name == kIconLocationVariable) {
        ApplyIconLocation(value);
        return;
    }
    // Keep the user on the page they were looking at when entries come and go.
    std::u16string title =
        m_current < int(m_screens.size()) ? m_screens[m_current].title : std::u16string();
    int current = m_current;
    BuildScreens();
    // With index 3 and two screens left this gives 1; with none left it gives 0.
    m_current = std::min(current, std::max(0, int(m_screens.size()) - 1));
    // The index is tried before the title because a long page spans several screens with the same
    // title. If the old title is gone, the clamped index stands.
    if (m_current < int(m_screens.size()) && m_screens[m_current].title != title) {
        auto same = std::find_if(m_screens.begin(), m_screens.end(),
                                 [&](const MenuScreen& s) { return s.title == title; });
        if (same != m_screens.end()) m_current = int(same - m_screens.begin());
    }
}

std::u16string MenuModel::Variable(const std::u16string& name) const {
    auto found = m_variables.find(name);
    return found == m_variables.end() ? std::u16string() : found->second;
}

bool MenuModel::GoTo(int index) {
    if (index < 0 || index >= int(m_screens.size())) return false;
    m_current = index;
    return true;
}

RECT MenuModel::TileRect(int slot) const {
    int columns = Columns(), rows = Rows();
    // The last tile has no gap after it, so one is added before dividing: (736 - 64 + 16) / 4 =
    // 172 per cell, 156 per tile. In a 4x2 grid slot 5 is column 1, row 1, with its corner at 236,
    // 244.
    int cellWidth = (kGridArea.right - kGridArea.left + kTileGap) / columns;
    int cellHeight = (kGridArea.bottom - kGridArea.top + kTileGap) / rows;
    int column = slot % columns, row = slot / columns;
    int left = kGridArea.left + column * cellWidth;
    int top = kGridArea.top + row * cellHeight;
    return {left, top, left + cellWidth - kTileGap, top + cellHeight - kTileGap};
}

std::optional<int> MenuModel::SlotAt(POINT point) const {
    if (m_current >= int(m_screens.size())) return std::nullopt;
    int count = int(m_screens[m_current].items.size());
    // Only filled slots are tried, so gaps and unused cells hit nothing.
    for (int slot = 0; slot < count; ++slot) {
        RECT tile = TileRect(slot);
        if (PtInRect(&tile, point)) return slot;
    }
    return std::nullopt;
}

// The pointer leads into m_screens and dies with the next Load or rebuilding SetVariable.
const MenuItem* MenuModel::ItemInSlot(int slot) const {
    if (m_current >= int(m_screens.size())) return nullptr;
    const std::vector<MenuItem>& items = m_screens[m_current].items;
    return slot >= 0 && slot < int(items.size()) ? &items[slot] : nullptr;
}

std::vector<std::u16string> MenuModel::QuestionVariables() const {
    if (!m_description) return {};
    std::vector<std::u16string> names = ConditionVariables(*m_description);
    // Comes last because the saved screen number is checked against the screens of that moment,
    // which the other answers shape.
    names.push_back(kIconLocationVariable);
    return names;
}

std::u16string MenuModel::IconLocation() const {
    std::string number = std::to_string(m_current);
    return std::u16string(number.begin(), number.end()) + u"|";
}

// Reads the screen number before the first '|'. Anything else (the host's "0|" default, an
// arrangement another movie wrote, a number past the last screen) leaves the first screen.
void MenuModel::ApplyIconLocation(const std::u16string& text) {
    // At most four digits are read: "12|" gives 12, but "12345|" stops at the 5, finds no '|' and
    // leaves screen 0.
    int screen = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at < 4; ++at)
        screen = screen * 10 + (text[at] - u'0');
    bool wellFormed = at > 0 && at < text.size() && text[at] == u'|';
    m_current = wellFormed && screen < int(m_screens.size()) ? screen : 0;
}

bool MenuModel::Shows(const MenuItem& item) const {
    return std::all_of(item.conditions.begin(), item.conditions.end(), [&](const Condition& c) {
        // For "when OverseasVersion!=Y" with the variable unset, "" == "Y" is false and equal is
        // false, so the entry shows. An entry without conditions passes too.
        return (Variable(c.variable) == c.value) == c.equal;
    });
}

void MenuModel::BuildScreens() {
    m_screens.clear();
    if (!m_description) return;
    const std::size_t perScreen = std::size_t(Columns()) * std::size_t(Rows());
    for (const MenuPage& page : m_description->pages) {
        MenuScreen screen{page.title, {}};
        for (const MenuItem& item : page.items) {
            if (!Shows(item)) continue;
            // A full screen is stored only when another visible entry follows, so with 8 tiles 8
            // entries give one screen and 9 give two. It is copied, not moved, to keep the title
            // for the next one.
            if (screen.items.size() == perScreen) {
                m_screens.push_back(screen);
                screen.items.clear();
            }
            screen.items.push_back(item);
        }
        // A page with no visible entry gets no screen.
        if (!screen.items.empty()) m_screens.push_back(std::move(screen));
    }
}

}  // namespace menu_movie
