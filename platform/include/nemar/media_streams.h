// What the platform's file source tells about the file it reads, beyond the pins (folder:
// platform/dshow): its audio streams with the one that plays, and the container's tags and
// attached cover picture. A program finds these by asking the graph's filters
// (IFilterGraph::EnumFilters) for the interface, as it would a demultiplexer's.
#pragma once

#include <oaidl.h>
#include <strmif.h>

// The audio-track switch of the players and the media library. The IID is the device's.
// Methods in slot order from 3 (after IUnknown's).
// {FF980A97-909A-41A9-8DAB-69C8EFC9EB5A}
DEFINE_GUID(IID_INemarAudioTracks, 0xFF980A97, 0x909A, 0x41A9, 0x8D, 0xAB, 0x69, 0xC8, 0xEF, 0xC9,
            0xEB, 0x5A);
struct INemarAudioTracks : IUnknown {
    // How many audio streams the file holds (the attached pictures are no streams here).
    STDMETHOD(GetTrackCount)(int* count) PURE;
    // The index (0-based, in the file's order) of the audio stream that plays;
    // VFW_E_NOT_CONNECTED when its pin is not connected (no decoder takes that stream).
    STDMETHOD(GetCurrentTrack)(int* index) PURE;
    // Plays stream `index` from the next packet read. E_INVALIDARG outside 0..count-1;
    // VFW_E_NOT_CONNECTED when the audio pin is not connected or its decoder refuses the
    // stream (the track stays as it was). The caller seeks afterwards to hear the switch from a
    // known place, as the players do.
    STDMETHOD(SelectTrack)(int index) PURE;
};

// The container's tags and attached cover.
// {5E0B8A12-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(IID_INemarMediaTags, 0x5E0B8A12, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);
struct INemarMediaTags : IUnknown {
    // The tag of that name, compared without regard to case ("title", "artist", "album",
    // "genre", "date", "track", "comment", ...), as a string the caller frees with
    // SysFreeString. The file's own tags first, then the playing audio stream's (Ogg keeps
    // them there). S_FALSE with null when the file has none of that name.
    STDMETHOD(GetTag)(LPCWSTR name, BSTR* value) PURE;
    // The attached cover picture's bytes as the file holds them (JPEG, PNG or BMP). With null
    // data, *bytes gives the size; with data, *bytes is the buffer's size in and the size out,
    // HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when it is too small. S_FALSE with
    // *bytes = 0 when there is no cover.
    STDMETHOD(GetCover)(BYTE* data, DWORD* bytes) PURE;
};
