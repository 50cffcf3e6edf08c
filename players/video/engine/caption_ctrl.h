// CCaptionCtrl: the video player's caption control as the player and the media control use it
// here: whether the open file has captions, finding them beside a video and keeping them in
// step with a seek. Caption files are not read yet, so no video has captions and every
// re-synchronisation has nothing to move.
#pragma once

#include <windows.h>

class CCaptionCtrl {
public:
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    // Finds and reads the caption file of the video; false when there is none.
    bool FindAndRead(const WCHAR* /*videoPath*/) { return false; }
    // The three re-synchronisations after a seek (mode 2), a jump back (0) or forward (1).
    void Resync(int /*ms*/, int /*mode*/) {}
    void SetOption(int option) { m_option = option; }

private:
    bool m_loaded = false;
    int m_option = 0;
};
