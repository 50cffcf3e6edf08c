// mmsystem.h: the wave audio calls (folder: platform/dshow/wave). The master volume is the
// device's: set by one program (the shell), it applies to every program's sound output,
// together with each graph's own IBasicAudio volume. waveIn captures from the microphone, or
// from the WAV file NEMAR_AUDIO_IN names.
#pragma once

#include <mmreg.h>
#include <windef.h>

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

#define WAVE_MAPPER ((UINT)-1)

// Master volume: the left channel in the low word and the right in the high word, each
// 0 (silent) to 0xFFFF (full), applied linearly. The handle is not looked at (0 and the
// mapper name the device's output). Until a program sets it, the volume is 0xFFFFFFFF.
// MMSYSERR_INVALPARAM for a null pointer.
MMRESULT waveOutSetVolume(HWAVEOUT waveOut, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, LPDWORD volume);

// PlaySound plays a WAV file of the device once, at the master volume, stopping the sound
// before it; a null sound only stops that one. Provided: SND_FILENAME (the sound is a file
// name with or without it), SND_ASYNC (return at once; without it the call returns when the
// sound has played), SND_NODEFAULT, SND_NOSTOP (FALSE while a sound plays). There is no
// default sound: a file that is missing or no WAV gives FALSE. Other flags trace a FIXME and
// give FALSE.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_ALIAS 0x00010000
#define SND_FILENAME 0x00020000
#define SND_RESOURCE 0x00040004
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
#define PlaySound PlaySoundW

// Capture. Buffers travel as WAVEHDR records: prepared once, added to the input's queue, and
// handed back filled (WHDR_DONE, dwBytesRecorded) in the order they were added, with
// MM_WIM_DATA (wParam the input, lParam the header) to the callback window. MM_WIM_OPEN and
// MM_WIM_CLOSE are posted on open and close.
struct wavehdr_tag {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    struct wavehdr_tag* lpNext;
    DWORD_PTR reserved;
};
typedef struct wavehdr_tag WAVEHDR;
typedef WAVEHDR* PWAVEHDR;
typedef WAVEHDR* LPWAVEHDR;
typedef HWAVEIN* LPHWAVEIN;

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

#define MM_WIM_OPEN 0x3BE
#define MM_WIM_CLOSE 0x3BF
#define MM_WIM_DATA 0x3C0

#define CALLBACK_TYPEMASK 0x00070000
#define CALLBACK_NULL 0x00000000
#define CALLBACK_WINDOW 0x00010000
#define CALLBACK_THREAD 0x00020000
#define CALLBACK_FUNCTION 0x00030000
#define CALLBACK_EVENT 0x00050000
#define WAVE_FORMAT_QUERY 0x0001

// Opens the one input (WAVE_MAPPER or 0, else MMSYSERR_BADDEVICEID) for PCM with 1 or 2
// channels of 8 or 16 bits whose block align and byte rate agree (else WAVERR_BADFORMAT).
// Callbacks: none or a window (others: MMSYSERR_NOTSUPPORTED). MMSYSERR_NODRIVER when no
// microphone opens, or the NEMAR_AUDIO_IN file cannot be read. WAVE_FORMAT_QUERY only checks.
MMRESULT waveInOpen(LPHWAVEIN waveIn, UINT deviceId, LPCWAVEFORMATEX format,
                    DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
// MMSYSERR_INVALHANDLE for an input that is not open; WAVERR_STILLPLAYING while buffers are
// queued (waveInReset hands them back first).
MMRESULT waveInClose(HWAVEIN waveIn);
MMRESULT waveInPrepareHeader(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize);
// WAVERR_STILLPLAYING while the buffer is queued.
MMRESULT waveInUnprepareHeader(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize);
// WAVERR_UNPREPARED for a header not prepared; only whole sample blocks are filled.
MMRESULT waveInAddBuffer(HWAVEIN waveIn, LPWAVEHDR header, UINT headerSize);
MMRESULT waveInStart(HWAVEIN waveIn);
// Stops capturing; the buffer being filled is handed back if it holds anything.
MMRESULT waveInStop(HWAVEIN waveIn);
// Stops capturing and hands back every queued buffer.
MMRESULT waveInReset(HWAVEIN waveIn);
