// The open list of an EvlComboBox (folder: platform/outside/qvevl): rows of the box's
// entries over the window, a scroll bar beside them when they do not all fit, and the pen and
// keys that choose. The box makes it when it opens and deletes it when it closes.
#pragma once

#include "qvevl/evl.h"

#include <memory>

class EvlComboBox;
class EvlScrollBar;

class EvlComboList : public Evl {
public:
    EvlComboList(EvlComboBox* box, const Rect& rect, int rows, AImage** scrollPictures,
                 int scrollCount);
    ~EvlComboList() override;

    int TopIndex() const { return m_top; }
    int Rows() const { return m_rows; }
    Rect RowRect(int row) const;
    // Scrolls so that entry `index` is shown.
    void ShowEntry(int index);
    bool Done() const { return m_done; }
    // The entry chosen when it closed, or -1.
    int Chosen() const { return m_chosen; }

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    void ScrollTo(int top);
    int EntryAt(int x, int y) const;
    int RowWidth() const;

    EvlComboBox* m_box;
    int m_rows;
    int m_top = 0;
    int m_hot = -1;
    bool m_done = false;
    int m_chosen = -1;
    std::unique_ptr<EvlScrollBar> m_scrollBar;
};
