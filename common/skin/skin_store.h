// The control store of a skinned screen: every control read from the "SKIN" script (the all
// list), the controls of the current page in paint and hit-test order (the visible list), and
// the bitmaps and fonts the script names. The parses fill it, page changes rebuild the visible
// list from the all list, and painting and hit testing walk the visible list. One store per
// program, reached through CSkinStore::Current().
#pragma once

#include "skin/skin_control_info.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StringDll;

namespace skin {

enum class SkinList { All, Visible };

// The kit's build: its own, or the audio player's. The audio player's build draws hidden
// controls (the hidden bit only keeps them from being hit) and hit-tests more simply: taps
// count where they come up, only a role of exactly "D" is out, images with ids from 1000 are
// never hit, and a release over a button that is not pressed gives -1.
enum class SkinKitBuild { Kit, AudioPlayer };

class CSkinStore {
public:
    // Reads the default font from HKLM "NEMAR\CONFIG\FONT\Default" (writing back missing values)
    // and becomes the process-wide store.
    CSkinStore();
    virtual ~CSkinStore();
    CSkinStore(const CSkinStore&) = delete;
    CSkinStore& operator=(const CSkinStore&) = delete;

    // Removes every control of a page other than 0 from both lists, and the bitmaps and fonts
    // that no remaining control uses.
    virtual void Clear();

    static CSkinStore* Current();

    // The language library texts with a string id come from; null = none (the script's text
    // stays).
    void SetLanguage(const StringDll* strings) { m_strings = strings; }

    // Resolves field 8 (bitmaps, font, string id) for the control and files a copy in the all
    // list. False when an image control's field 8 is empty (the control is not stored).
    bool AddControl(const SkinControlInfo& control, std::u16string_view source, HINSTANCE module);
    // The same for the first-page parse (a text button takes no string id), filing the control
    // also in the visible list when it belongs to every page or the current one. True when the
    // current page's block has ended and the parse must stop.
    bool AddControlFirstPass(const SkinControlInfo& control, std::u16string_view source,
                             HINSTANCE module);

    // Look-ups by id take the first control in list order; copies go to the out-parameters,
    // which may be null.
    bool GetControlInfo(int id, SkinControlInfo* out) const;
    bool GetControlById(int id, bool pressed, SkinControlInfo* out, HBITMAP* bitmap) const;
    bool FindControl(int id, SkinList list, bool pressed, SkinControlInfo* out,
                     HBITMAP* bitmap) const;
    bool FindTextControl(int id, SkinList list, SkinControlInfo* out, HFONT* font) const;
    bool GetControlByIndex(size_t index, SkinList list, SkinControlInfo* out, HBITMAP* bitmap,
                           HFONT* font) const;
    bool GetControlAt(size_t index, SkinControlInfo* out, HBITMAP* bitmap, HFONT* font) const;

    // Changes to visible controls by id; false (or nothing) when no control has the id.
    bool SetControlText(int id, std::u16string_view text, SkinControlInfo* out, HFONT* font);
    bool SetControlRect(int id, const RECT& rect, SkinControlInfo* out);
    bool SetControlRectAndSource(int id, const RECT& rect, POINT source);
    void SetControlPos(int id, int left, int top, int width, int height);
    void SetControlColor(int id, COLORREF colour, SkinList list);
    // A 2x2 sheet of cells with a one-pixel gutter: column and row pick the cell.
    void SetSpriteCell(int id, bool column, bool row);
    void ShowHideControl(int id, bool show, bool touchable);
    // The target takes the source's rectangle (the source found in list).
    void MoveControl(SkinList list, int targetId, int sourceId);
    void RemoveControl(SkinList list, int id);
    // Appends the all list's control with the id to the visible list when it is of the
    // current page.
    void ShowControl(int id);
    // Rebuilds the visible list for the view's current page: the controls of pages 0 and -1
    // stay, then the page's controls follow in script order.
    void ShowPage();

    // The audio player's operations (skin_store_layout.cpp), on the first visible control with
    // the id unless said. The target takes the source's left and top; false when either is
    // absent, else *left and *top (when given) hold the new place.
    bool MoveControlTo(int targetId, int sourceId, LONG* left = nullptr, LONG* top = nullptr);
    // Both source points of the control in list; its rectangle, empty when absent.
    RECT SetSourcePoints(int id, SkinList list, POINT src1, POINT src2);
    void SetControlOrigin(int id, int left, int top);
    // Walking the visible list: every control with firstId, and the first with secondId (where
    // the walk ends), get their hidden bit cleared (Enable) or their role set to exactly
    // kRoleHidden (Disable: drawn, never hit).
    void EnableControls(int firstId, int secondId);
    void DisableControls(int firstId, int secondId, SkinList list = SkinList::Visible);
    // Every control with the id in list gets the empty rectangle.
    void ClearControlRect(int id, SkinList list);
    // The text of the control in the all list, so it survives page rebuilds.
    bool SetControlTextAll(int id, std::u16string_view text, SkinControlInfo* out, HFONT* font);
    // Texts of kinds 4 and 5 with a string id, in both lists, from the language library again.
    void RefreshTexts();
    void SetBuild(SkinKitBuild build) { m_build = build; }
    SkinKitBuild Build() const { return m_build; }

    HBITMAP GetBackgroundImage() const;
    HFONT GetFont(int index) const;
    HBITMAP GetBitmap(int index) const;

    // The id of the control a touch message hits, or -1; a press marks a button pressed.
    int HitTest(UINT message, LPARAM lParam);

    std::vector<SkinControlInfo>& Visible() { return m_visible; }
    const std::vector<SkinControlInfo>& Visible() const { return m_visible; }
    const std::vector<SkinControlInfo>& All() const { return m_all; }
    size_t BitmapCount() const { return m_bitmaps.size(); }
    size_t FontCount() const { return m_fonts.size(); }

    bool ReloadPending() const { return m_reloadPending != 0; }
    void SetReloadPending(bool pending) { m_reloadPending = pending ? 1 : 0; }

private:
    struct FontEntry {
        HFONT font;
        std::u16string key;
        int index;
    };
    struct BitmapEntry {
        HBITMAP bitmap;
        std::u16string name;
        int index;
        int type;  // 2 resource "R", 1 file "F", 0 other
    };

    bool ResolveSources(SkinControlInfo& control, std::u16string_view source, bool takeStringId);
    void AddFont(SkinControlInfo& control, const std::u16string& key);
    void AddImages(SkinControlInfo& control, const std::vector<std::u16string>& tokens,
                   size_t maxImages);
    void TakeString(SkinControlInfo& control, const std::u16string& idToken);
    std::vector<SkinControlInfo>& ListOf(SkinList list);
    const std::vector<SkinControlInfo>& ListOf(SkinList list) const;
    SkinControlInfo* FindVisible(int id);
    SkinControlInfo* FindIn(SkinList list, int id);
    // The text of c (null: false), then its record and font when asked.
    bool SetTextOf(SkinControlInfo* c, std::u16string_view text, SkinControlInfo* out,
                   HFONT* font);
    int AudioPlayerHitTest(UINT message, POINT point);
    template <typename Change>
    void WalkPair(std::vector<SkinControlInfo>& list, int firstId, int secondId, Change change);

    int m_reloadPending = 0;
    HINSTANCE m_module = nullptr;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::vector<std::unique_ptr<BitmapEntry>> m_bitmaps;
    std::vector<SkinControlInfo> m_all;
    std::vector<SkinControlInfo> m_visible;
    POINT m_pressPoint = {};
    POINT m_releasePoint = {};
    std::u16string m_defaultFace;
    int m_defaultHeight = 12;
    int m_defaultWidth = 0;
    int m_defaultWeight = 700;
    const StringDll* m_strings = nullptr;
    SkinKitBuild m_build = SkinKitBuild::Kit;
};

// For programs that keep a store by itself: construct one as the current store, and delete the
// current store.
CSkinStore* CreateSkinStore();
void DestroySkinStore();

}  // namespace skin
