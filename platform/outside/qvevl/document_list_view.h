// The framework's document list on the screen (folder: platform/outside/qvevl): one row per
// recent document (its file name), the newest on top; a tap on a row reopens that document
// through the application. AFK::CreatePlayList makes it.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/pen_press.h"

class AFK;

namespace qvevl {

class DocumentList;

class DocumentListView : public Evl {
public:
    DocumentListView(AFK* app, const DocumentList* list, Evl* parent, const WCHAR* name,
                     const Rect& rect);
    // The row under x, y, or -1.
    int RowAt(int x, int y) const;

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    AFK* m_app;
    const DocumentList* m_list;
    PenPress m_press;
};

}  // namespace qvevl
