// NMMediaPlayer of the media library: one medium at a time, opened, prepared into a playback
// graph and played, with the graph's events posted to the window given to Init.
//
// States (GetState) and the calls that move between them:
//
//   nothing open (0) --Open--> stopped (1) --Prepare fails--> unplayable (5)
//   stopped (1, prepared) --Play--> running (2) --Pause--> paused (3)
//   running/paused --Stop--> stopped (1, at position 0)
//   any --Close, or Open of another file--> nothing open (0)
//
// Play, Pause, Stop and the positions need a prepared medium; in the other states they fail.
#pragma once

#include "media_info.h"
#include "playback_graph.h"

#include <nemar/media_library.h>

#include <memory>
#include <string>

namespace nemar::medialib {

class MediaPlayer final : public NMMediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    int Reserved0() override { return 0; }
    int Init(HWND window, UINT message) override;
    int Open(const WCHAR* path, int flags) override;
    const WCHAR* GetFileName() override;
    int Prepare() override;
    int Close() override;
    int Play() override;
    int Pause() override;
    int Stop() override;
    int SetPosition(LONGLONG positionHns) override;
    LONGLONG GetDuration() override;
    LONGLONG GetPosition() override;
    int GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2) override;
    int GetState() override;
    NMMediaInfo* GetMediaInfo() override;

private:
    void CheckInvariants() const;

    HWND m_window = nullptr;
    UINT m_message = kMediaNotifyMessage;
    bool m_comInitialized = false;
    int m_state = kStateNothingOpen;
    std::u16string m_path;
    std::unique_ptr<PlaybackGraph> m_graph;  // while prepared
    MediaInfo m_info;
};

}  // namespace nemar::medialib
