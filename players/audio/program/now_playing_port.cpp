// The playback flow's port onto the now-playing object (see now_playing_port.h).
#include "now_playing_port.h"

#include "engine/now_playing.h"

namespace tunora {

// Passes the playback flow's calls straight to the now-playing object. State, position, duration
// and events are read from its media engine through Media(), while opening, transport and power
// calls go to the object itself, which can do its own work around them. The pointer is neither
// owned nor checked, so it must be valid and outlive the port.
int NowPlayingPort::State() {
    return m_nowPlaying->Media().State();
}

bool NowPlayingPort::Open(const std::u16string& path) {
    return m_nowPlaying->Open(path.c_str());
}

void NowPlayingPort::Play(int startSec) {
    m_nowPlaying->Play(startSec);
}

void NowPlayingPort::Pause() {
    m_nowPlaying->Pause();
}

void NowPlayingPort::Stop() {
    m_nowPlaying->Stop();
}

void NowPlayingPort::Close() {
    m_nowPlaying->Close();
}

void NowPlayingPort::Seek(int seconds) {
    m_nowPlaying->Seek(seconds);
}

int NowPlayingPort::PositionSec() {
    return m_nowPlaying->Media().GetPosition();
}

int NowPlayingPort::DurationSec() {
    return m_nowPlaying->Media().GetDuration();
}

std::u16string NowPlayingPort::Path() {
    return m_nowPlaying->GetPath();
}

void NowPlayingPort::SetPowerMode(BYTE mode) {
    m_nowPlaying->SetPowerMode(mode);
}

void NowPlayingPort::DecidePowerMode() {
    m_nowPlaying->DecidePowerMode();
}

int NowPlayingPort::GetEvents(LONG_PTR* param1, LONG_PTR* param2) {
    return m_nowPlaying->Media().GetEvents(param1, param2);
}

}  // namespace tunora
