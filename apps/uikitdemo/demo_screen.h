// The demonstration screen of the compact toolkit: one table with every kind of control
// (buttons, a face button, a toggle, radios in a group, a slider, a hotspot, keyed, alpha and
// stretched images, lines, frames, owner draw, an object, wrapped and numeric texts), and what
// the program does with the messages those controls post. Knows no window procedure; the window
// hands it the posted commands and repaints what it says.
#pragma once

#include "demo_artwork.h"

#include "uikit/ui_toolkit.h"

#include <windows.h>

#include <string>

namespace uikitdemo {

// Every control posts this message with one of the command ids below as wParam.
inline constexpr UINT kDemoCommand = WM_USER + 100;

enum DemoCommandId : DWORD {
    kPlayDown = 1,
    kPlayUp,
    kFaceDown,
    kFaceUp,
    kRepeatOn,
    kRepeatOff,
    kRadioA,
    kRadioB,
    kRadioC,
    kSliderDown,
    kSliderMove,
    kSliderUp,
    kHotspotDown,
    kHotspotUp,
    kHotspotDouble,
    kExitUp,
};

// An object control: a swatch that steps to its next colour on each press.
class ColourSwatch : public IUIObject {
public:
    int OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, const XYWH* abs) override;
    int Paint(HDC reference, HDC target, const RECT* update, UICTRL* self,
              const XYWH* abs) override;
    int Index() const { return m_index; }

private:
    int m_index = 0;
};

class DemoScreen {
public:
    DemoScreen();
    DemoScreen(const DemoScreen&) = delete;
    DemoScreen& operator=(const DemoScreen&) = delete;
    ~DemoScreen();

    // Makes the pictures and the font; false when a picture could not be made.
    bool Create();

    UICTRL* Table() { return m_table; }

    // What a control's message means for the screen: the status line and the values shown
    // change, and the areas that show them are invalidated through the toolkit. Returns false
    // for an id it does not know. kExitUp asks the window to close.
    bool OnCommand(HWND hwnd, CUIToolkit& toolkit, DWORD id);

    // "#n text": the last command's text, numbered from 1.
    const std::u16string& Status() const { return m_status; }
    int SliderPercent() const { return m_sliderPercent; }
    int HotspotTaps() const { return m_hotspotTaps; }
    int SelectedRadio() const;
    bool ExitRequested() const { return m_exitRequested; }

private:
    void BuildTable();
    void SetStatus(HWND hwnd, CUIToolkit& toolkit, const char16_t* text);
    void SelectRadio(HWND hwnd, CUIToolkit& toolkit, int index);

    DemoArtwork m_artwork;
    HFONT m_font = nullptr;
    // Frames fill their inside with the DC's brush: the screen selects the hollow one.
    HGDIOBJ m_hollowBrush = GetStockObject(NULL_BRUSH);
    std::u16string m_status = u"Ready";
    const WCHAR* m_statusText = m_status.c_str();
    const WCHAR* m_repeatText = u"Repeat off";
    int m_sliderPercent = 0;
    int m_hotspotTaps = 0;
    int m_commands = 0;
    bool m_exitRequested = false;

    UIIMAGE m_buttonNormal{}, m_buttonPressed{}, m_buttonDisabled{};
    UIIMAGE m_toggleOn{}, m_toggleOff{}, m_radioOn{}, m_radioOff{};
    UIIMAGE m_thumb{}, m_diamond{}, m_disc{}, m_gradient{};

    UICMD m_playCmd{}, m_disabledCmd{}, m_faceCmd{}, m_exitCmd{};
    UITEXT m_playLabel{}, m_disabledLabel{}, m_exitLabel{};
    UIBUTTON m_play{}, m_disabled{}, m_exit{};

    UITEXT m_faceNormalText{}, m_facePressedText{};
    UICTRL m_normalFace[4]{}, m_pressedFace[4]{};
    UIFACEBUTTON m_face{};

    UIMSG m_repeatOnMsg{}, m_repeatOffMsg{};
    UITOGGLE m_repeat{};
    UITEXT m_repeatLabel{};

    UIMSG m_radioMsgs[3]{};
    UITOGGLE m_radios[3]{};
    UITEXT m_radioLabels[3]{};
    UICTRL m_radioGroup[7]{};

    UISLIDER m_slider{};
    UITEXT m_sliderValue{};
    UILINE m_sliderTrack{};

    UIHOTSPOT m_hotspot{};
    UITEXT m_hotspotLabel{}, m_hotspotCount{};

    ColourSwatch m_swatch;
    UILINE m_rule{};
    UITEXT m_title{}, m_wrapped{}, m_statusLine{};

    UICTRL m_table[40]{};
};

}  // namespace uikitdemo
