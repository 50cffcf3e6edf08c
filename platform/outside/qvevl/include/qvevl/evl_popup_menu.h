// QvEvl.dll's popup menu (folder: platform/outside/qvevl): entries with a text and up to two
// pictures (the second shown while the entry is under the pen), laid out in columns, tracked
// modally. Its look comes from the manager's appearance words 17, 21, 25 to 28 (evl.h).
#pragma once

#include "qvevl/evl.h"

#include <string>
#include <vector>

// Entry flags of AppendMenuW.
enum : UINT {
    EVLMF_GRAYED = 1,        // shown greyed; a tap on it chooses nothing
    EVLMF_CHECKED = 8,       // a check mark before the picture
    EVLMF_COLUMNBREAK = 64,  // this entry starts a new column to the right
    EVLMF_SEPARATOR = 2048,  // a line between entries; no text, no choice
};

class EvlPopupMenu : public Evl {
public:
    // Hidden until Track; `parent` is normally the manager's root, so the popup lies over
    // everything made before it.
    EvlPopupMenu(EvlManager* manager, const WCHAR* name, Evl* parent);

    // The picture of the check mark (a drawn tick when none).
    void AttachCheckImage(AImage* check) { m_check = check; }
    // Adds an entry; the pictures stay the caller's and must live until Track returns.
    BOOL AppendMenuW(UINT flags, UINT id, AImage* picture, AImage* picture2, const WCHAR* text);
    int GetEntryCount() const { return int(m_entries.size()); }

    // Lays the entries out, shows the popup at x, y as the TPM_ flags place it (popup_layout.h)
    // and runs the messages until an entry is chosen (its id) or the popup is dismissed (0):
    // a tap outside it, Escape, or the window going away. Greyed entries and separators
    // cannot be chosen. The pen and the focus are the popup's meanwhile and are given back.
    UINT Track(UINT flags, int x, int y);
    // Entry `index`'s rectangle on the window while tracking (empty before).
    Rect GetEntryRect(int index) const;

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    struct Entry {
        UINT flags;
        UINT id;
        AImage* picture;
        AImage* picture2;
        std::u16string text;
    };
    bool Choosable(int index) const;
    int EntryAt(int x, int y) const;
    void SetHot(int index);
    void MoveHot(int step);
    void Finish(UINT answer);
    void PaintEntry(const EvlPaint& paint, int index);

    std::vector<Entry> m_entries;
    std::vector<Rect> m_rects;  // client coordinates, from the last layout
    int m_pictureX = 0;
    int m_textX = 0;
    AImage* m_check = nullptr;
    int m_hot = -1;
    bool m_tracking = false;
    bool m_done = false;
    UINT m_answer = 0;
};
