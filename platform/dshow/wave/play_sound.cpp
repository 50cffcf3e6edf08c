// PlaySound: one sound at a time from a WAV file of the device, played through the media
// library's player (sound_playback.h) at the master volume. A new sound stops the one before,
// as on the device; PlaySound(NULL) stops it. The sound in play is kept in a record that is
// never destroyed, so a program that ends while a sound plays does not tear the player down
// from a static destructor after the media library's own state is gone.
#include "wave/media_library.h"
#include "wave/sound_playback.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <mmsystem.h>
#include <nemar/trace.h>
#include <nemar/unique_handle.h>
#include <nemar/utf.h>
#include <synchapi.h>
#include <winerror.h>

#include <memory>
#include <mutex>
#include <vector>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::audio {
namespace {

// Larger than any sound a program plays with PlaySound (a click is a few kilobytes); past it
// the file is refused rather than read whole into memory.
constexpr DWORD kMaxSoundFileBytes = 16u << 20;

constexpr DWORD kProvidedFlags = SND_ASYNC | SND_NODEFAULT | SND_NOSTOP | SND_FILENAME;

struct SoundInPlay {
    std::mutex lock;
    std::shared_ptr<SoundPlayback> playback;
};

SoundInPlay& Current() {
    static SoundInPlay* current = new SoundInPlay;
    return *current;
}

// Stops the sound in play (if any) outside the record's lock: stopping waits for the output.
void StopCurrent() {
    std::shared_ptr<SoundPlayback> old;
    {
        std::lock_guard lock(Current().lock);
        old = std::move(Current().playback);
    }
    if (old)
        old->Stop();
}

bool Playing() {
    std::lock_guard lock(Current().lock);
    return Current().playback && !Current().playback->Wait(0);
}

// The file's bytes; empty when it cannot be read or is too large for a sound.
std::vector<BYTE> ReadSoundFile(LPCWSTR path) {
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr));
    if (!file)
        return {};
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > kMaxSoundFileBytes)
        return {};
    std::vector<BYTE> bytes(size);
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), size, &read, nullptr) || read != size)
        return {};
    return bytes;
}

std::shared_ptr<SoundPlayback> StartSound(LPCWSTR path) {
    std::vector<BYTE> bytes = ReadSoundFile(path);
    if (bytes.empty())
        return nullptr;
    auto play = reinterpret_cast<PlayWaveFunction>(MediaLibraryExport(kPlayWaveExport));
    if (!play)
        return nullptr;
    std::string name = Utf16ToUtf8(path);
    return std::shared_ptr<SoundPlayback>(play(bytes.data(), bytes.size(), name.c_str()));
}

}  // namespace
}  // namespace nemar::audio

using namespace nemar::audio;

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    try {
        if (!sound) {
            StopCurrent();
            return TRUE;
        }
        if (flags & ~kProvidedFlags) {
            NEMAR_FIXME("PlaySound: flags %#lx not provided", static_cast<unsigned long>(flags));
            return FALSE;
        }
        if ((flags & SND_NOSTOP) && Playing())
            return FALSE;
        StopCurrent();
        std::shared_ptr<SoundPlayback> playback = StartSound(sound);
        if (!playback) {
            // The device falls back to its default sound; there is none here to play.
            if (!(flags & SND_NODEFAULT))
                NEMAR_FIXME("PlaySound: no default sound for %s", nemar::Utf16ToUtf8(sound).c_str());
            return FALSE;
        }
        {
            std::lock_guard lock(Current().lock);
            Current().playback = playback;
        }
        if (!(flags & SND_ASYNC))
            playback->Wait(INFINITE);
        return TRUE;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}
