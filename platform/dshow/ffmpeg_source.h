// The source filter of a file: libavformat reads it and one output pin per played stream (an
// audio stream, "Audio", and the main video stream, "Video") hands the demuxed packets
// downstream from the filter's streaming thread. The audio pin plays the file's best audio
// stream until a program chooses another (INemarAudioTracks, ffmpeg_source_tracks.cpp); the
// container's tags and its attached picture (cover art, never played) are read through
// INemarMediaTags (ffmpeg_source_tags.cpp). It also answers the chip vendor's demultiplexer
// questions (demux_information.h) and raises its events: the stream aspect of an ASF file
// (0x83EC) with the first start, and a better duration (0x83ED) when the file's own was a
// guess (none, or estimated from the bit rate) and reading shows the real one: a packet beyond
// it, or the end of the file.
#pragma once

#include "demux_information.h"
#include "graph_internal.h"
#include "stream_types.h"

#include <nemar/media_streams.h>
#include <streams.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFormatContext;

namespace nemar::dshow {

class SourcePin;

class FfmpegSource final : public CBaseFilter,
                           public INemarGraphSource,
                           public INemarAudioTracks,
                           public INemarMediaTags {
public:
    // Opens the file at a device path. Failures: HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a
    // missing file, VFW_E_UNKNOWN_FILE_TYPE when no demuxer knows it, VFW_E_INVALID_FILE_FORMAT
    // when its streams cannot be read, VFW_E_UNSUPPORTED_STREAM when it holds neither audio
    // nor video, E_OUTOFMEMORY. The filter is returned with one reference.
    static HRESULT Open(const WCHAR* devicePath, FfmpegSource** source);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    // Pause from Stopped starts the streaming thread at the current position; Stop ends it.
    STDMETHODIMP Pause() noexcept override;
    STDMETHODIMP Stop() noexcept override;

    // INemarGraphSource.
    STDMETHODIMP GetDuration(LONGLONG* durationHns) noexcept override;
    STDMETHODIMP SetPositions(LONGLONG positionHns, LONGLONG stopHns) noexcept override;
    STDMETHODIMP SetRate(double rate) noexcept override;

    // INemarAudioTracks.
    STDMETHODIMP GetTrackCount(int* count) noexcept override;
    STDMETHODIMP GetCurrentTrack(int* index) noexcept override;
    STDMETHODIMP SelectTrack(int index) noexcept override;

    // INemarMediaTags.
    STDMETHODIMP GetTag(LPCWSTR name, BSTR* value) noexcept override;
    STDMETHODIMP GetCover(BYTE* data, DWORD* bytes) noexcept override;

private:
    FfmpegSource();
    ~FfmpegSource() override;
    HRESULT OpenFile(const std::string& hostPath);
    HRESULT AddPin(int streamIndex, const GUID& majorType, const WCHAR* name);

    void MoveTo(LONGLONG positionHns);
    bool Reopen();
    void StartStreaming();
    void StopStreaming(bool flushDownstream);
    void StreamLoop();
    bool DeliverPacket(AVPacket* packet, bool& firstAfterStart);
    void DeliverEndOfStream();
    void LearnDuration(LONGLONG endHns, bool atEnd);
    void AnnounceStreamAspect();
    SourcePin* PinForStream(int streamIndex);
    SourcePin* AudioPin();
    int PlayingAudioStream();  // the file's stream index, -1 when no audio plays
    HRESULT MakeStreamType(int streamIndex, const GUID& majorType, CMediaType* type);

    CCritSec m_lock;
    std::mutex m_positionMutex;  // the thread, the file position and the segment
    AVFormatContext* m_format = nullptr;
    std::vector<SourcePin*> m_pins;
    LONGLONG m_fileStartHns = 0;  // the container's start time: media time 0
    std::atomic<LONGLONG> m_durationHns{0};  // the streaming thread may better it
    bool m_durationGuessed = false;  // the file's duration was a guess (none, or from bit rate)
    LONGLONG m_readEndHns = 0;       // the end of the furthest packet read in this run
    LONGLONG m_announcedSeconds = 0;  // the duration last told in whole seconds
    LONGLONG m_segmentStartHns = 0;
    LONGLONG m_stopHns = 0;
    double m_rate = 1.0;             // the pace the renderers play the next segment at
    std::vector<int> m_audioStreams;  // the file's audio streams, in its order
    bool m_positionPending = false;  // a seek is due before streaming starts
    bool m_atStart = true;           // nothing read since the file was opened
    bool m_seekableAnnounced = false;  // the notice went out with the first start
    std::string m_hostPath;
    bool m_fileInUse = false;  // m_hostPath is registered as in use (kernel/files_in_use.h)
    // The vendor's demultiplexer questions, answered.
    std::unique_ptr<DemuxInformation> m_demux;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
};

}  // namespace nemar::dshow
