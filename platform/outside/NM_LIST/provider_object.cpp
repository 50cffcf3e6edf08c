// The provider's slots. Each checks its list number and answers the empty value for one out of
// range; each change the user can see invalidates the panel in the host window, and changes of
// the current item or of the shown folder are posted to the host as they happen.
#include "provider_object.h"

#include "file_operations.h"
#include "folder_reader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace nm_list {
namespace {

using namespace nemar::list;

// Longest text the path slots write, terminator included (callers pass 260 characters, or 520
// as a byte count for the same buffer).
constexpr int kLongestText = MAX_PATH;

// Copies the whole text or nothing: on FALSE the buffer is untouched. The cap matters when a
// caller gives 520 for a buffer of 260 characters; 259 characters still fit, 260 do not.
BOOL CopyText(const std::u16string& text, WCHAR* buffer, int size) {
    if (!buffer || size <= 0)
        return FALSE;
    size = std::min(size, kLongestText);
    if (static_cast<int>(text.size()) >= size)
        return FALSE;
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return TRUE;
}

// Unlike CopyText this cuts a long text, to 259 characters, and always ends it with a zero.
void CopyField(const std::u16string& text, WCHAR (&field)[260]) {
    std::size_t length = std::min<std::size_t>(text.size(), 259);
    std::memcpy(field, text.data(), length * sizeof(WCHAR));
    field[length] = 0;
}

void FillItem(const ListEntry& entry, int index, NMListItem* item, bool whole) {
    // Without `whole` only the first kShortItemBytes bytes are cleared, so a caller with the short
    // structure does not have memory behind it zeroed.
    std::memset(item, 0, whole ? sizeof(NMListItem) : kShortItemBytes);
    item->flags = entry.flags;
    item->index = static_cast<DWORD>(index);
    CopyField(entry.name, item->name);
    CopyField(entry.path, item->path);
    item->position = entry.position;
    item->total = entry.total;
}

}  // namespace

// One generator, seeded from the tick count, serves all lists, so successive shuffles go on from
// each other.
ListProviderObject::ListProviderObject(Asker ask)
    : m_ask(std::move(ask)), m_random(GetTickCount()) {}

int ListProviderObject::Create(HWND host, int listCount, int owner, const NMListDesc* lists) {
    // The slots call one another with the lock held, here through ShowFolderOf, so m_lock has to
    // be a mutex the same thread can take again.
    std::lock_guard lock(m_lock);
    // Bad arguments are turned down before anything changes, so the lists of an earlier Create
    // survive a failed call.
    if (!lists || listCount < 1 || listCount > kMaxLists)
        return 0;
    m_host = host;
    m_lists.clear();
    m_active = 0;
    m_editMode = false;
    m_clipboard.clear();
    // Reading the look again drops colours set earlier with SetColor; a host has to set them after
    // Create.
    m_look = ReadListLook();
    LOGFONTW font{};
    font.lfHeight = 22;
    font.lfWeight = FW_NORMAL;
    std::memcpy(font.lfFaceName, u"Gulim", sizeof u"Gulim");
    m_font.reset(CreateFontIndirectW(&font));
    for (int i = 0; i < listCount; ++i) {
        m_lists.emplace_back(lists[i]);
        ListModel& list = m_lists.back();
        const WCHAR* start = lists[i].startFolder;
        // A browser must show something, so with no start folder it opens the top level. A flat
        // list is filled only when a folder is named and otherwise waits for the host's additions.
        if (list.IsBrowser())
            ShowFolderOf(&list, start && *start ? start : u"\\");
        else if (start && *start)
            list.ShowFolder(start);
    }
    return 1;
}

void ListProviderObject::SetPosition(int x, int y, int width, int height, int repaint) {
    std::lock_guard lock(m_lock);
    // Marks the old rectangle before m_panel changes, so that the host repaints the place the list
    // leaves. The second call, after the change, marks the new one if asked.
    Invalidate();
    m_panel = {x, y, x + width, y + height};
    // A new height means a new number of rows, so every list, not just the active one, is scrolled
    // to keep its current item in view.
    for (ListModel& list : m_lists)
        list.ShowCurrent(Rows());
    if (repaint)
        Invalidate();
}

void ListProviderObject::Show() {
    std::lock_guard lock(m_lock);
    // Set before Invalidate, which does nothing while the list is hidden; Hide goes the other way
    // round for the same reason.
    m_visible = true;
    Invalidate();
}

void ListProviderObject::Hide() {
    std::lock_guard lock(m_lock);
    Invalidate();
    m_visible = false;
    // A press still in progress is dropped together with its timer, so it cannot turn into a long
    // press on a hidden list.
    if (m_host)
        KillTimer(m_host, kLongPressTimer);
    m_touch = {};
}

void ListProviderObject::Resume() {
    std::lock_guard lock(m_lock);
    // Has to be cleared first, or the Invalidate at the end would be ignored. Flat lists are not
    // read again, since their items come from the host.
    m_suspended = false;
    // The files may have changed while the flash was the computer's.
    for (ListModel& list : m_lists)
        if (list.IsBrowser())
            list.Reload();
    Invalidate();
}

void ListProviderObject::Suspend() {
    std::lock_guard lock(m_lock);
    if (m_host)
        KillTimer(m_host, kLongPressTimer);
    m_touch = {};
    // From here on Invalidate does nothing; changes made meanwhile become visible through the
    // Invalidate in Resume.
    m_suspended = true;
}

void ListProviderObject::SetRootLabel(int list, const WCHAR* label) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list)) {
        model->SetRootLabel(label);
        Invalidate();
    }
}

void ListProviderObject::SelectList(int list, int hidden) {
    std::lock_guard lock(m_lock);
    if (!List(list))
        return;
    // Edit mode belongs to the active list, so changing lists ends it and clears the ticks.
    // Choosing the list that is already active leaves it on.
    if (list != m_active)
        SetEditMode(false);
    m_active = list;
    Invalidate();
}

void ListProviderObject::ClearList(int list) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list)) {
        model->Clear();
        Invalidate();
    }
}

void ListProviderObject::RestoreOrder(int list) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list)) {
        model->RestoreOrder();
        // The current entry has moved to another index, so the rows are scrolled to it.
        model->ShowCurrent(Rows());
        Invalidate();
    }
}

void ListProviderObject::Shuffle(int list) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list)) {
        model->Shuffle(&m_random);
        model->ShowCurrent(Rows());
        Invalidate();
    }
}

int ListProviderObject::GetCount(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    return model ? model->Count() : 0;
}

int ListProviderObject::GetCurrentItem(int list, NMListItem* item) {
    std::lock_guard lock(m_lock);
    return GetCurrentItemEx(list, item, 0);
}

// Despite the name, this writes the current item's path, whether file or folder. The shown folder
// is written only when no item is current, and FALSE comes back when there is neither or the text
// does not fit.
BOOL ListProviderObject::GetCurrentFolder(int list, WCHAR* buffer, int size) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model)
        return FALSE;
    const ListEntry* current = model->At(model->Current());
    if (current)
        return CopyText(current->path, buffer, size);
    if (model->Folder().empty())
        return FALSE;
    return CopyText(model->Folder(), buffer, size);
}

int ListProviderObject::GetCurrentIndex(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    return model ? model->Current() : -1;
}

int ListProviderObject::GetItemEx(int list, int index, NMListItem* item, int whole) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    const ListEntry* entry = model ? model->At(index) : nullptr;
    if (!entry || !item)
        return 0;
    // Only the value 1 asks for the whole structure; any other number gets the short form.
    FillItem(*entry, index, item, whole == 1);
    return 1;
}

int ListProviderObject::GetItem(int list, int index, NMListItem* item) {
    std::lock_guard lock(m_lock);
    return GetItemEx(list, index, item, 0);
}

// The text is the entry's full path, not the name shown in the row.
BOOL ListProviderObject::GetItemText(int list, int index, WCHAR* buffer, int size) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    const ListEntry* entry = model ? model->At(index) : nullptr;
    return entry ? CopyText(entry->path, buffer, size) : FALSE;
}

DWORD ListProviderObject::GetItemFlags(int list, int index) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    const ListEntry* entry = model ? model->At(index) : nullptr;
    return entry ? entry->flags : 0;
}

BOOL ListProviderObject::SelectPath(int list, const WCHAR* path, int select) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model || !path)
        return FALSE;
    int index = model->FindPath(path);
    // A browser that does not show the path moves to its folder. ReadEntry is asked first, so a
    // path that names nothing leaves the browser where it is. Other lists never load a folder for
    // this.
    if (index < 0 && model->IsBrowser()) {
        ListEntry entry;
        if (!ReadEntry(path, &entry))
            return FALSE;
        model->ShowFolder(ParentOf(path));
        index = model->FindPath(path);
    }
    if (index < 0)
        return FALSE;
    // What Delete noted for NeedsPowerHold no longer applies once another item is chosen. No
    // message is posted, as the host made this change itself.
    m_workDone = {};
    model->SetCurrent(index);
    model->ShowCurrent(Rows());
    Invalidate();
    return TRUE;
}

void ListProviderObject::Highlight(int list, int index, int on) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    // Index -1 is accepted and leaves the list with no current item; an index out of range changes
    // nothing.
    if (!model || !model->SetCurrent(index))
        return;
    m_workDone = {};
    model->ShowCurrent(Rows());
    Invalidate();
}

void ListProviderObject::RemoveItem(int list, int index) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list)) {
        model->Remove(index);
        Invalidate();
    }
}

int ListProviderObject::PageUp(HWND, int) {
    return MoveCurrent(-Rows());
}

int ListProviderObject::PageDown(HWND, int) {
    return MoveCurrent(Rows());
}

int ListProviderObject::FolderButton(HWND, int) {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    if (!list || !list->IsBrowser())
        return 0;
    // Edit mode ends even if GoUp then finds no folder above, so the button also serves to leave
    // it at the top level.
    SetEditMode(false);
    if (!list->GoUp())
        return 0;
    list->ShowCurrent(Rows());
    Post(kListFolderChanged, m_active);
    Invalidate();
    return 1;
}

// Returns 1 only when a folder was opened in place. For a file the host gets kListItemChosen and
// the result is 0, the same as when nothing is current, so only the message tells the two apart.
int ListProviderObject::OpenCurrentItem() {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    const ListEntry* current = list ? list->At(list->Current()) : nullptr;
    if (!current)
        return 0;
    if (current->IsFolder() && list->IsBrowser()) {
        SetEditMode(false);
        // The path is copied because ShowFolder replaces the entries, and `current` with its
        // string goes with them.
        list->ShowFolder(std::u16string(current->path));
        Post(kListFolderChanged, m_active);
        Invalidate();
        return 1;
    }
    Post(kListItemChosen, m_active);
    return 0;
}

int ListProviderObject::Delete(HWND, int) {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    // IsNotDeletable also answers 1 when no item is current, which is why the next line can use
    // At's result without a test.
    if (!list || IsNotDeletable())
        return 0;
    ListEntry current = *list->At(list->Current());
    if (list->IsBrowser()) {
        // Judged before the deletion, because after Reload another item is current and its kind
        // says nothing about the work done.
        int heavy = PendingWorkIsHeavy() ? 1 : 0;
        std::u16string question = u"Delete \"" + current.name + u"\"?";
        // Without an asker, or with a refusal, nothing is deleted.
        if (!m_ask || !m_ask(m_host, question.c_str()))
            return 0;
        bool deleted = DeleteEntry(current.path);
        list->Reload();
        // CurrentPath is read after Reload, so the note names the item that took the deleted one's
        // place. NeedsPowerHold uses the note only while that item is still current.
        m_workDone = {heavy, CurrentPath()};
        Invalidate();
        Post(kListSelectionMoved, m_active);
        return deleted ? 1 : 0;
    }
    // In a list that is not a browser only the entry goes; the file itself stays, so no question
    // is asked.
    list->Remove(list->Current());
    Invalidate();
    return 1;
}

BOOL ListProviderObject::SetFolder(int list, const WCHAR* path) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model || !path || !*path)
        return FALSE;
    // Ticks belong to the items being replaced, so edit mode ends first, but only if the list is
    // the active one.
    if (list == m_active)
        SetEditMode(false);
    if (!model->ShowFolder(path))
        return FALSE;
    model->ShowCurrent(Rows());
    Invalidate();
    return TRUE;
}

const WCHAR* ListProviderObject::GetFolder(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    // The pointer leads into the model's own string and holds only until the list shows another
    // folder or Create builds the lists anew.
    return model && !model->Folder().empty() ? model->Folder().c_str() : nullptr;
}

const WCHAR* ListProviderObject::GetFolderTitle(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model)
        return nullptr;
    // The title is made on the spot, so it is kept in a member for the returned pointer. All lists
    // share that member: a second call, even for another list, overwrites the text of the first.
    m_titleText = model->FolderTitle();
    return m_titleText.c_str();
}

int ListProviderObject::AddFolder(int list, const WCHAR* path, int subfolders, int) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model || !path)
        return 0;
    // The result goes to the host as AddPath gives it, including -1 when all files were listed
    // already; only a positive number changes the panel.
    int added = model->AddPath(path, subfolders != 0);
    if (added > 0)
        Invalidate();
    return added;
}

int ListProviderObject::CopyList(int from, int to, int) {
    std::lock_guard lock(m_lock);
    ListModel* source = List(from);
    ListModel* target = List(to);
    if (!source || !target)
        return 0;
    // Copying a list onto itself is skipped, as CopyFrom would move its current item to the first
    // and clear its ticks. The count is returned either way.
    if (source != target)
        target->CopyFrom(*source);
    Invalidate();
    return target->Count();
}

int ListProviderObject::AddItem(int list, const WCHAR* path, DWORD position, DWORD total, int) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model || !path || !model->AddBookmark(path, position, total))
        return 0;
    Invalidate();
    return 1;
}

void ListProviderObject::UpdateItem(int list, int index, DWORD position, DWORD total) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    ListEntry* entry = model ? model->At(index) : nullptr;
    if (!entry)
        return;
    entry->position = position;
    entry->total = total;
    Invalidate();
}

int ListProviderObject::PrepareItem(const WCHAR* path, int) {
    std::lock_guard lock(m_lock);
    if (!path)
        return 0;
    DWORD attributes = GetFileAttributesW(path);
    // True only for something that exists and is not a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ListProviderObject::SetColor(int index, COLORREF color) {
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= kColorCount)
        return;
    // The colour is shared by all lists and lasts until the next Create.
    m_look.colors[index] = color;
    Invalidate();
}

void ListProviderObject::SelectPrevious() {
    MoveCurrent(-1);
}

void ListProviderObject::SelectNext() {
    MoveCurrent(1);
}

int ListProviderObject::IsNotDeletable() {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    // The result is 1 with no active list, with no current item, and for a browser at the top
    // level; a flat list's items can be removed whenever one is current.
    const ListEntry* current = list ? list->At(list->Current()) : nullptr;
    // The volumes of the top level are not the user's to delete.
    return !current || (list->IsBrowser() && list->IsTopLevel()) ? 1 : 0;
}

void ListProviderObject::SetFileResume(int list, int on) {
    std::lock_guard lock(m_lock);
    if (ListModel* model = List(list))
        model->SetFileResume(on != 0);
}

void ListProviderObject::SetCurrentMark(int list, WORD mark) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (model)
        SetItemMark(list, model->Current(), mark);
}

void ListProviderObject::SetItemMark(int list, int index, WORD mark) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    ListEntry* entry = model ? model->At(index) : nullptr;
    if (!entry)
        return;
    // The mark changes how PaintRow colours the text, so the panel is painted again.
    entry->mark = mark;
    Invalidate();
}

WORD ListProviderObject::GetItemMark(int list, int index) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    const ListEntry* entry = model ? model->At(index) : nullptr;
    return entry ? entry->mark : 0;
}

int ListProviderObject::GetCurrentItemEx(int list, NMListItem* item, int whole) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    return model ? GetItemEx(list, model->Current(), item, whole) : 0;
}

DWORD ListProviderObject::GetCurrentItemFlags(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    return model ? GetItemFlags(list, model->Current()) : 0;
}

int ListProviderObject::Refresh(int list) {
    std::lock_guard lock(m_lock);
    ListModel* model = List(list);
    if (!model)
        return 0;
    model->Reload();
    // Reload puts the top row back to 0, so the current item has to be scrolled into view again.
    model->ShowCurrent(Rows());
    Invalidate();
    return 1;
}

int ListProviderObject::NeedsPowerHold() {
    std::lock_guard lock(m_lock);
    // Takes the note and empties it, so it answers one question only. After a folder is deleted
    // and a file becomes current, the first call still gives 1; the next judges the clipboard and
    // the file, and gives 0 if the clipboard is empty.
    DoneWork done = std::exchange(m_workDone, {});
    if (done.heavy >= 0 && done.currentAfter == CurrentPath())
        return done.heavy;
    return PendingWorkIsHeavy() ? 1 : 0;
}

int ListProviderObject::Copy(HWND, int) {
    return StoreClipboard(false);
}

int ListProviderObject::Cut(HWND, int) {
    return StoreClipboard(true);
}

int ListProviderObject::Paste() {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    // The top level lists volumes and is no folder to paste into, so it is refused along with
    // lists that are not file browsers.
    if (!list || !list->IsFileBrowser() || list->IsTopLevel() || m_clipboard.empty())
        return 0;
    int pasted = 0;
    for (const std::u16string& path : m_clipboard)
        if (PasteEntry(path, list->Folder(), m_clipboardMoves))
            ++pasted;
    // Cut paths serve for one paste only, while copied ones stay and can be pasted again
    // elsewhere.
    if (m_clipboardMoves)
        m_clipboard.clear();
    list->Reload();
    Invalidate();
    return pasted;
}

// Turns a host's list number into a model, null when out of range; this is the range check the
// slots rely on. The pointer holds until Create rebuilds m_lists.
ListModel* ListProviderObject::List(int list) {
    std::lock_guard lock(m_lock);
    return list >= 0 && list < static_cast<int>(m_lists.size()) ? &m_lists[list] : nullptr;
}

int ListProviderObject::Rows() const {
    return RowsShown(m_panel.bottom - m_panel.top);
}

void ListProviderObject::Invalidate() {
    std::lock_guard lock(m_lock);
    // FALSE leaves the background unerased, because PaintList fills the whole panel itself and
    // erasing first would only flicker.
    if (m_host && m_visible && !m_suspended)
        InvalidateRect(m_host, &m_panel, FALSE);
}

void ListProviderObject::Post(UINT message, WPARAM wParam) {
    std::lock_guard lock(m_lock);
    // The message is queued, not sent, so the slot finishes its change before a host on the same
    // thread handles it and calls back.
    if (m_host)
        PostMessageW(m_host, message, wParam, 0);
}

int ListProviderObject::MoveCurrent(int step) {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    if (!list || list->Count() == 0)
        return 0;
    int from = list->Current();
    // Steps past either end stop at the first or last item. With no current item (-1), a step in
    // either direction lands on the first. Where nothing moves, the result is 0 and no message is
    // posted.
    int to = std::clamp(from + step, 0, list->Count() - 1);
    if (to == from)
        return 0;
    m_workDone = {};
    list->SetCurrent(to);
    // The top row moves as far as the current item, so the selection bar keeps its place on the
    // screen. With 30 items, 8 rows, top 0 and item 3 current, a page down gives item 11 and top
    // 8. Near the ends SetTop limits the top, and ShowCurrent then makes sure the item is visible.
    list->SetTop(list->Top() + (to - from), Rows());
    list->ShowCurrent(Rows());
    Post(kListSelectionMoved, m_active);
    Invalidate();
    return 1;
}

void ListProviderObject::ShowFolderOf(ListModel* list, const std::u16string& path) {
    std::lock_guard lock(m_lock);
    // A start path that cannot be shown leads to the top level, so a browser never starts without
    // a folder.
    if (!list->ShowFolder(path))
        list->ShowFolder(u"\\");
    list->ShowCurrent(Rows());
}

void ListProviderObject::SetEditMode(bool on) {
    std::lock_guard lock(m_lock);
    // Returning early when nothing changes lets other methods end edit mode freely without posting
    // a needless toolbar message.
    if (m_editMode == on)
        return;
    m_editMode = on;
    // Ticks are cleared in all lists, so none is left to be picked up by a later Copy or Cut.
    if (!on)
        for (ListModel& list : m_lists)
            for (int i = 0; i < list.Count(); ++i)
                list.At(i)->ticked = false;
    Post(kListToolbar, on ? 3 : 2);
    Invalidate();
}

bool ListProviderObject::PendingWorkIsHeavy() {
    std::lock_guard lock(m_lock);
    // More than one path counts as heavy without looking at them; a single one counts only if it
    // is a folder. After that the current item decides, since it is what a deletion would act on.
    if (m_clipboard.size() > 1)
        return true;
    for (const std::u16string& path : m_clipboard)
        if (IsFolderPath(path))
            return true;
    ListModel* list = Active();
    const ListEntry* current = list ? list->At(list->Current()) : nullptr;
    return current && current->IsFolder();
}

std::u16string ListProviderObject::CurrentPath() {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    const ListEntry* current = list ? list->At(list->Current()) : nullptr;
    return current ? current->path : u"";
}

int ListProviderObject::StoreClipboard(bool move) {
    std::lock_guard lock(m_lock);
    ListModel* list = Active();
    if (!list || !list->IsFileBrowser() || list->IsTopLevel())
        return 0;
    std::vector<std::u16string> chosen;
    // Ticked items come first, in the order shown; only when none is ticked is the current item
    // taken instead.
    for (int i = 0; i < list->Count(); ++i)
        if (list->At(i)->ticked)
            chosen.push_back(list->At(i)->path);
    if (chosen.empty() && list->At(list->Current()))
        chosen.push_back(list->At(list->Current())->path);
    // With nothing to take, the earlier clipboard stays as it was.
    if (chosen.empty())
        return 0;
    m_clipboard = std::move(chosen);
    m_clipboardMoves = move;
    // Has to come after the paths are collected, because leaving edit mode clears the ticks.
    SetEditMode(false);
    return static_cast<int>(m_clipboard.size());
}

}  // namespace nm_list
