// The framework's file chooser (folder: platform/outside/qvevl): a full-screen list of one
// folder's sub-folders and accepted files under a header with the title, the folder and a
// cancel button. A tap on a folder goes into it, on ".." up one, on a file chooses it.
// AFK::QueryFilePath runs it.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/pen_press.h"
#include "folder_listing.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EvlButton;
class EvlScrollBar;

namespace qvevl {

class FileChooser : public Evl {
public:
    static constexpr int kHeaderHeight = 56;
    static constexpr int kRowHeight = 48;
    static constexpr WORD kCancelId = 1;

    FileChooser(EvlManager* manager, const WCHAR* title, const std::u16string& startFolder,
                std::function<bool(const WCHAR*)> accepts);
    ~FileChooser() override;

    // Runs the messages until a file is chosen (true, its path in *path) or the chooser is
    // cancelled (false): the cancel button, Escape, or the window going away.
    bool Run(std::u16string* path);
    // Lists `folder`; a folder that cannot be read shows empty.
    void Open(const std::u16string& folder);
    const std::u16string& Folder() const { return m_folder; }
    // The rows shown, ".." first below the root; and the rectangle of the row with this name
    // (empty when it is not on the screen).
    std::vector<std::u16string> RowNames() const;
    Rect RowRect(const std::u16string& name) const;

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    int VisibleRows() const;
    int RowAt(int x, int y) const;  // index into m_rows
    void Activate(int index);
    void ScrollTo(int top);

    std::u16string m_title;
    std::u16string m_folder;
    std::function<bool(const WCHAR*)> m_accepts;
    std::vector<FolderEntry> m_rows;
    int m_top = 0;
    PenPress m_press;
    bool m_done = false;
    bool m_chosen = false;
    std::u16string m_path;
    std::unique_ptr<EvlButton> m_cancel;
    std::unique_ptr<EvlScrollBar> m_scrollBar;
};

}  // namespace qvevl
