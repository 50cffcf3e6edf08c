// NM_MediaLib.dll's one export: the process's player, made on the first call and kept for the
// life of the library (the study player never releases it; it closes the medium before it
// frees the library, so nothing is left for the object to end then).
#include "media_player.h"

#include <new>

extern "C" NMMediaPlayer* GetDllClass() noexcept {
    try {
        static nemar::medialib::MediaPlayer player;
        return &player;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
