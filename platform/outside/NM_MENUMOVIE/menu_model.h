// The menu as the user sees it at one moment: the loaded description, the host's variables,
// the screens of visible entries they give, the screen shown, and where each tile lies on the
// 800 x 448 stage. Knows nothing of windows, drawing or COM; the control asks it what a tap hit.
#pragma once

#include "menu_description.h"

#include <windef.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace menu_movie {

inline constexpr int kStageWidth = 800;
inline constexpr int kStageHeight = 448;
// The band with the page title, the tile grid, the page arrows and the row of page dots.
inline constexpr RECT kTitleBand{0, 0, kStageWidth, 60};
inline constexpr RECT kGridArea{64, 72, 736, 400};
inline constexpr RECT kPreviousArrow{8, 196, 56, 276};
inline constexpr RECT kNextArrow{744, 196, 792, 276};
inline constexpr int kDotsTop = 414;
inline constexpr int kTileGap = 16;

// One page of the description as shown: its visible entries, at most columns x rows of them
// (a page with more visible entries than tiles continues on the next screen).
struct MenuScreen {
    std::u16string title;
    std::vector<MenuItem> items;
};

class MenuModel {
public:
    // A description to show, or nullopt for none (no movie): the stage stays empty. Variables
    // start anew with each movie, as the host answers the movie's questions again.
    void Load(std::optional<MenuDescription> description);
    bool Loaded() const { return m_description.has_value(); }
    const MenuColours& Colours() const;
    int Columns() const;
    int Rows() const;

    // Sets a variable; the screens follow when it changes what shows. The variable named by
    // kIconLocationVariable also moves to the screen it names.
    void SetVariable(const std::u16string& name, const std::u16string& value);
    // The variable's value; "" for one never set.
    std::u16string Variable(const std::u16string& name) const;

    const std::vector<MenuScreen>& Screens() const { return m_screens; }
    int Current() const { return m_current; }
    // Shows screen `index`; false (nothing changes) when there is no such screen.
    bool GoTo(int index);

    // Tiles of the current screen: slot i is the i-th entry, row by row.
    RECT TileRect(int slot) const;
    // The slot of the current screen's entry under `point`, or nullopt.
    std::optional<int> SlotAt(POINT point) const;
    const MenuItem* ItemInSlot(int slot) const;

    // What the movie asks the host once it has loaded: the variables its entries depend on,
    // then the arrangement it kept.
    std::vector<std::u16string> QuestionVariables() const;

    // "<screen>|": the arrangement the movie hands the host to keep, and takes back from it.
    std::u16string IconLocation() const;

private:
    void BuildScreens();
    void ApplyIconLocation(const std::u16string& text);
    bool Shows(const MenuItem& item) const;

    std::optional<MenuDescription> m_description;
    std::map<std::u16string, std::u16string> m_variables;
    std::vector<MenuScreen> m_screens;
    int m_current = 0;
};

// The host variable that carries the saved arrangement to the movie.
inline constexpr char16_t kIconLocationVariable[] = u"setIconLocation";

}  // namespace menu_movie
