// The now-playing object as the playback flow drives it (PlayerPort), so the flow's logic
// runs on the device's engine here and on a fake in its tests.
#pragma once

#include "player/playback_flow.h"

namespace tunora {

class NowPlaying;

class NowPlayingPort final : public PlayerPort {
public:
    explicit NowPlayingPort(NowPlaying* nowPlaying) : m_nowPlaying(nowPlaying) {}

    int State() override;
    bool Open(const std::u16string& path) override;
    void Play(int startSec) override;
    void Pause() override;
    void Stop() override;
    void Close() override;
    void Seek(int seconds) override;
    int PositionSec() override;
    int DurationSec() override;
    std::u16string Path() override;
    void SetPowerMode(BYTE mode) override;
    void DecidePowerMode() override;
    int GetEvents(LONG_PTR* param1, LONG_PTR* param2) override;

private:
    NowPlaying* m_nowPlaying;
};

}  // namespace tunora
