// The list library's three lists as the audio player numbers them (folder: players/audio).
#pragma once

namespace tunora {

inline constexpr int kNowPlayingList = 0;  // what plays in turn
inline constexpr int kFolderList = 1;      // the folder being browsed
inline constexpr int kPlayList = 2;        // the user's play list

}  // namespace tunora
