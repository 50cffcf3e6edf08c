// sonafx_panel.h: what the audio player and the outside sound-effect panel NM_DISPSONAFX.dll
// agree on (folder: platform/outside/NM_DISPSONAFX). The player loads the library, calls its
// export GetDllClass (no arguments) once and keeps the NMSonafxPanel it returns for the life of
// the library; the object is never released. The operations are the object's virtual slots,
// numbered from 0 in declaration order; slots no program calls are declared too (ReservedNN).
//
// The panel draws itself into the player's memory DC when the player passes WM_PAINT through
// WndProc (wParam the memory DC, lParam the update RECT*), takes the taps the player forwards,
// and tells the player what happened by posting to the window given to Create: kPanelAsks,
// kPanelView, kPanelValuesChanged, kPanelPresetChosen. Its timers on that window have the ids
// kFirstPanelTimer..kLastPanelTimer. Everything runs on the thread of the player's window.
#pragma once

#include <nemar/viz_equaliser.h>

#include <windef.h>

#include <cstddef>
#include <cstdint>

namespace nemar::sonafx {

// Messages the panel posts to its host window.
inline constexpr UINT kPanelAsks = 3019;  // wParam: the preset it would reset; the host asks the
                                          // user and passes the message back when agreed
inline constexpr UINT kPanelView = 3021;  // wParam 0: the preset list shows, 1: the edit view
inline constexpr UINT kPanelValuesChanged = 3022;  // lParam: the preset whose values changed
inline constexpr UINT kPanelPresetChosen = 3023;   // wParam: the preset now current
inline constexpr UINT_PTR kFirstPanelTimer = 1990;
inline constexpr UINT_PTR kLastPanelTimer = 1999;

inline constexpr int kNormalPreset = 4;  // the preset the player assumes without a panel
inline constexpr int kPresetNameChars = 24;
// The panel's size; Create gives its top-left corner in the host window.
inline constexpr int kPanelWidth = 300;
inline constexpr int kPanelHeight = 448;

}  // namespace nemar::sonafx

// One preset as slot 7 fills it: 164 bytes, little-endian, fields at fixed offsets. Levels run
// from 0 to 15; the equaliser block is <nemar/viz_equaliser.h>'s.
struct SonafxPreset {
    std::int32_t number;                          //   0
    WCHAR name[nemar::sonafx::kPresetNameChars];  //   4: terminated within its 24 characters
    std::int32_t bbe;                             //  52: clarity
    std::int32_t m3b;                             //  56: bass boost
    std::int32_t threeDs;                         //  60: stereo widening
    BYTE mpe;                                     //  64: high-band restore
    BYTE reserved[3];                             //  65
    std::int32_t ste;                             //  68: the amplifier's widening, 0..6
    std::int32_t reverb;                          //  72
    std::int32_t reverbMode;                      //  76: 0..4
    EqualiserBlock equaliser;                     //  80
};
static_assert(offsetof(SonafxPreset, bbe) == 52);
static_assert(offsetof(SonafxPreset, mpe) == 64);
static_assert(offsetof(SonafxPreset, ste) == 68);
static_assert(offsetof(SonafxPreset, equaliser) == 80);
static_assert(sizeof(SonafxPreset) == 164);

// The panel object. Slot numbers in the comments.
class NMSonafxPanel {
public:
    virtual int Reserved0() = 0;  // 0
    // 1: the host window, the panel's top-left corner in it and the presets file. Nonzero when
    // made; a damaged or missing file gives the built-in presets.
    virtual int Create(HWND host, int x, int y, const WCHAR* parameterFile) = 0;
    virtual void Show() = 0;      // 2
    virtual void Hide() = 0;      // 3
    virtual int Reserved4() = 0;  // 4
    virtual int Reserved5() = 0;  // 5
    // 6: the view to show (0 the preset list, 1 the edit view) when the host's page `page`
    // is entered.
    virtual void SetView(int view, int page) = 0;
    // 7: the current preset; 1 when the record was filled.
    virtual int GetPreset(SonafxPreset* preset) = 0;
    virtual void Up() = 0;           // 8: the row above
    virtual void Down() = 0;         // 9: the row below
    virtual void ResetPreset() = 0;  // 10 (button 171): asks (kPanelAsks) to reset a user preset
    virtual void ShowList() = 0;     // 11 (button 173): back to the preset list
    virtual void Increase() = 0;     // 12: the chosen row's value up
    virtual void Decrease() = 0;     // 13: and down
    virtual void OnListItem(void* skinView) = 0;  // 14: a list item chosen on the host's page
    // 15: messages the host forwards: WM_PAINT (wParam the memory DC, lParam the update RECT*),
    // the pen, its timers, kPanelAsks passed back. The result is the panel's.
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void ReloadTexts() = 0;  // 16: the language changed
};
