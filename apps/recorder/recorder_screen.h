// The recorder's window as compact-toolkit tables: the background, the state icon, the
// transport and close buttons, the progress group (bar, fill and slider), the title and time
// texts and the two setting rows. The control changes it through the operations below; each
// change invalidates what it touched when a window is attached.
#pragma once

#include "uikit/ui_records.h"
#include "uikit/ui_toolkit.h"

#include <windows.h>

#include <array>
#include <string>

namespace voxcap {

enum class RecorderButton {
    Rewind,
    Record,
    Stop,
    Play,
    Pause,
    Forward,
    Close,
    SplitDown,
    SplitUp,
    MicDown,
    MicUp,
    Count
};

// The window's size.
inline constexpr int kWindowWidth = 384;
inline constexpr int kWindowHeight = 293;

class RecorderScreen {
public:
    RecorderScreen();
    ~RecorderScreen();
    RecorderScreen(const RecorderScreen&) = delete;
    RecorderScreen& operator=(const RecorderScreen&) = delete;

    // Loads the eleven skin bitmaps of the module's resources; false when any is missing (the
    // others stay loaded). FreeSkin deletes them.
    bool LoadSkin(HINSTANCE module);
    void FreeSkin();
    // The title and label fonts from the default font: height + 1 and weight 700, and the
    // height with weight 400, the face cut to 31 characters.
    void CreateFonts(const LOGFONTW& defaultFont);
    // The label texts of the two rows (strings 101 and 102); null shows nothing.
    void SetLabels(const WCHAR* splitLabel, const WCHAR* micLabel);

    void Attach(HWND window, CUIToolkit* toolkit);
    UICTRL* Table() { return m_main.data(); }

    void Show(RecorderButton button, bool visible);
    void Enable(RecorderButton button, bool enabled);
    bool IsVisible(RecorderButton button) const;
    bool IsEnabled(RecorderButton button) const;
    // The button's state is pressed or held (a finger is on it).
    bool IsPressed(RecorderButton button) const;
    // The button's rectangle in window coordinates.
    XYWH Rect(RecorderButton button) const;

    // The state icon and the fill take their recording or their normal images.
    void SetRecordingLook(bool recording);
    // Elapsed text and the fill of the bar for a position of a total; the slider handle
    // follows the fill.
    void SetProgress(DWORD positionS, DWORD totalS);
    void SetTotal(DWORD totalS);
    void EnableSlider(bool enabled);
    bool SliderHeld() const;
    int HandleX() const { return m_slider.pos; }
    void SetTitle(const std::u16string& title);
    void SetSplitText(const std::u16string& text);
    void SetMicLevel(int level);

    const std::u16string& Title() const { return m_title; }
    const std::u16string& ElapsedText() const { return m_elapsed; }
    const std::u16string& TotalText() const { return m_total; }
    const std::u16string& SplitText() const { return m_splitText; }
    int MicLevel() const { return m_micLevel; }
    // The widths of the fill's left cap, middle and right cap.
    std::array<int, 3> FillWidths() const;

private:
    void BuildTables();
    void Invalidate(const XYWH& rect);
    UIBUTTON& ButtonOf(RecorderButton button) { return m_buttons[int(button)]; }
    const UIBUTTON& ButtonOf(RecorderButton button) const { return m_buttons[int(button)]; }

    HWND m_window = nullptr;
    CUIToolkit* m_toolkit = nullptr;

    static constexpr int kBitmapCount = 11;
    std::array<UIBITMAP, kBitmapCount> m_bitmaps{};
    HFONT m_titleFont = nullptr;
    HFONT m_labelFont = nullptr;

    // Images: background thirds, state icons, bar thirds, fill thirds (normal and recording),
    // handle states, setting-row bars and value boxes, and three per button (normal, pressed,
    // disabled).
    std::array<UIIMAGE, 3> m_background{};
    UIIMAGE m_stateNormal{}, m_stateRecording{};
    std::array<UIIMAGE, 3> m_bar{};
    std::array<UIIMAGE, 3> m_fillNormal{}, m_fillRecording{};
    std::array<UIIMAGE, 3> m_handle{};
    std::array<UIIMAGE, 2> m_rowBars{};
    UIIMAGE m_valueBox{};
    std::array<std::array<UIIMAGE, 3>, int(RecorderButton::Count)> m_faces{};
    std::array<UICMD, int(RecorderButton::Count)> m_commands{};
    std::array<UIBUTTON, int(RecorderButton::Count)> m_buttons{};
    UISLIDER m_slider{};

    std::u16string m_title, m_elapsed, m_total, m_splitText, m_micText;
    int m_micLevel = 0;
    const WCHAR* m_splitLabel = nullptr;
    const WCHAR* m_micLabel = nullptr;
    std::array<UITEXT, 7> m_texts{};

    std::array<UICTRL, 8> m_progress{};
    std::array<UICTRL, 14> m_settings{};
    std::array<UICTRL, 21> m_main{};
};

}  // namespace voxcap
