// QvEvl.dll's drop-down list (folder: platform/outside/qvevl): a box showing the chosen entry
// with a down button; a tap opens the list of entries under it (over it when the screen ends
// first), at most the list height high, with a scroll bar when the entries need more. A tap on
// an entry chooses it and closes the list; a tap outside closes it unchanged. A changed choice
// is reported to the parent as event 13 with a = the list's id | 1 << 16, b = the list.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/pen_press.h"

#include <memory>
#include <string>
#include <vector>

class EvlScrollBar;

class EvlComboBox : public Evl {
public:
    // `listHeight`: the open list's most pixels, its frame included (the tools give a number
    // of the manager's item heights plus 2, or plus 1 for a list without a bottom line).
    EvlComboBox(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                int listHeight);
    ~EvlComboBox() override;

    // The box's pictures (6: left end, middle, down button normal, pressed, focused, disabled)
    // and the open list's scroll bar pictures (19, as EvlScrollBar takes them). The pictures
    // stay the caller's.
    void AttachResources(AImage** pictures, int count, AImage** scrollPictures, int scrollCount);

    WORD GetId() const { return m_id; }
    // Adds an entry at the end; its index.
    int AddString(const WCHAR* text);
    void ResetContent();
    int GetCount() const { return int(m_items.size()); }
    const WCHAR* GetItemText(int index) const;
    BOOL SetItemData(int index, DWORD data);
    DWORD GetItemData(int index) const;  // 0 for an index outside the list
    // Chooses an entry without a report; -1 clears the choice. Returns the index, or -1 (CB_ERR)
    // for one outside the list, which changes nothing.
    int SetCurSel(int index);
    int GetCurSel() const { return m_current; }

    // Opens the list and runs the messages until it closes (what a tap on the box does).
    void DropDown();
    bool IsDroppedDown() const { return m_list != nullptr; }
    // While open: the list's rectangle, the first entry shown and the rectangle of a shown row.
    Rect GetListRect() const;
    int GetTopIndex() const;
    Rect GetRowRect(int row) const;

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    friend class EvlComboList;
    struct Item {
        std::u16string text;
        DWORD data;
    };
    void Choose(int index);

    WORD m_id;
    int m_listHeight;
    std::vector<Item> m_items;
    int m_current = -1;
    qvevl::PenPress m_press;
    std::vector<AImage*> m_scrollPictures;
    class EvlComboList* m_list = nullptr;
};
