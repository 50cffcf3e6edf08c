// The main screen's play-list buttons: add the chosen file to the play list (list 2), delete
// an item, clear the list; with the play list as the boundary, list 0 follows.
#include "player_view.h"

#include "audio_app.h"

#include "engine/now_playing.h"
#include "player/player_lists.h"

#include "device/message_box.h"

#include <nemar/list_provider.h>

namespace tunora {
namespace {

// Edits the play list, list 2, from the screen's buttons and tells the user the outcome of an
// addition. When the play list is also the play boundary, list 0 is its working copy, so an edit
// is repeated there and the flow's current index is corrected. If the playing track loses its
// place, an advance is posted, after noting whether playback should go on.
constexpr int kStringAdded = 292;
constexpr int kStringAlreadyListed = 293;
constexpr int kStringCannotAdd = 294;
constexpr int kStringClearAll = 266;
constexpr DWORD kBoundaryPlayList = 3;

}  // namespace

void PlayerView::AddToPlayList() {
    if (!m_lists)
        return;
    const auto tell = [&](int id) { ShowMessageBox(LanguageString(id), 33, 1000, m_window); };
    NMListItem item{};
    if (Page() == kPageNowPlaying) {
        if (m_settings->Boundary() == kBoundaryPlayList) {
            tell(kStringCannotAdd);  // list 0 is the play list itself
            return;
        }
        if (!m_lists->GetCurrentItem(kNowPlayingList, &item))
            return;
    } else if (Page() == kPageFolders) {
        if (!m_lists->GetCurrentItem(kFolderList, &item))
            return;
        const WCHAR* folder = m_lists->GetFolder(kFolderList);
        if (folder && _wcsicmp(folder, item.path) == 0) {
            tell(kStringAlreadyListed);
            return;
        }
    } else {
        return;
    }
    if (!item.path[0])
        return;
    // The result separates three cases: -1 for a path already in the list, 0 for nothing added,
    // and other values for success.
    const int added = m_lists->AddFolder(kPlayList, item.path, 0, 0);
    if (added == -1) {
        tell(kStringAlreadyListed);
        return;
    }
    if (added == 0) {
        tell(kStringCannotAdd);
        return;
    }
    // List 0 is copied again, then shuffled, and the playing file is looked up last. In any other
    // order the index given to the flow could point at a different track.
    if (m_settings->Boundary() == kBoundaryPlayList) {
        m_lists->CopyList(kPlayList, kNowPlayingList, 1);
        if (m_settings->IsShuffleOn())
            m_lists->Shuffle(kNowPlayingList);
        m_lists->SelectPath(kNowPlayingList, m_nowPlaying->GetPath().c_str(), 1);
        m_flow->SetCurrentIndex(m_lists->GetCurrentIndex(kNowPlayingList));
    }
    tell(kStringAdded);
}

void PlayerView::ClearPlayList() {
    if (!m_lists || Page() != kPagePlayList || m_lists->GetCount(kPlayList) == 0)
        return;
    // Any answer but 1 leaves the list as it was.
    if (ShowMessageBox(LanguageString(kStringClearAll), 35, 0, m_window) != 1)
        return;
    m_lists->ClearList(kPlayList);
    if (m_settings->Boundary() == kBoundaryPlayList) {
        m_lists->ClearList(kNowPlayingList);
        // The media state is read now, because the advance is a posted message and is handled
        // later.
        m_flow->SetPlayAfterAdvance(MediaState() == _Audio::MEDIA_PLAYING);
        PostAdvance(true);
    }
}

void PlayerView::DeleteListItem() {
    if (!m_lists)
        return;
    const int page = Page();
    if (page == kPageFolders || (page == kPageTexts && m_textMode == 0)) {
        m_lists->Delete();
        return;
    }
    if (page != kPagePlayList)
        return;
    NMListItem item{};
    if (!m_lists->GetCurrentItem(kPlayList, &item))
        return;
    // The index is a row of list 2. List 0 may be shuffled, so the same track is searched for
    // there by path, and the loop stops at the first match.
    m_lists->RemoveItem(kPlayList, static_cast<int>(item.index));
    if (m_settings->Boundary() != kBoundaryPlayList)
        return;
    const int count = m_lists->GetCount(kNowPlayingList);
    for (int i = 0; i < count; ++i) {
        WCHAR path[MAX_PATH] = {};
        if (!m_lists->GetItemText(kNowPlayingList, i, path, MAX_PATH) ||
            std::u16string(path) != item.path)
            continue;
        m_lists->RemoveItem(kNowPlayingList, i);
        // Rows below the removed one move up. With current row 4, removing row 2 gives 3, the same
        // track's new row; removing row 4 itself also gives 3, the row before the track that moved
        // up. An index of -1 stays as it is.
        const int current = m_flow->CurrentIndex();
        if (current != -1 && i <= current)
            m_flow->SetCurrentIndex(current - 1);
        if (m_nowPlaying->GetPath() == item.path) {
            m_flow->SetPlayAfterAdvance(MediaState() == _Audio::MEDIA_PLAYING);
            PostAdvance(true);
        }
        break;
    }
}

}  // namespace tunora
