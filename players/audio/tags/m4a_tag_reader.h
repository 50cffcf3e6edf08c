// MP4 audio files (extension M4A): one AAC ("mp4a") or Apple Lossless ("alac") track in an ISO
// base media file. The reader walks a fixed set of boxes in a strict order; the walk also
// decides which files the player plays, since a failed walk makes the player refuse the file.
// The kind (18) is set before the walk. Channels and sample rate come from the sample
// description, the duration from the time-to-sample table, the texts and cover pictures from
// the items of the user-data box.
#pragma once

#include "tag_reader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tunora {

class ByteCursor;

class M4aTagReader final : public TagReader {
public:
    using TagReader::TagReader;
    bool Read(ByteSource& source) override;

private:
    bool WalkMovie(ByteCursor& movie);
    bool WalkTrack(ByteCursor& track);
    bool WalkMedia(ByteCursor& media);
    bool WalkMediaInformation(ByteCursor& information);
    bool WalkSampleTable(ByteCursor& table);
    bool ReadSampleDescription(ByteCursor& box);
    bool ReadTimeToSample(ByteCursor& box);
    bool ReadSampleSizes(ByteCursor& box);
    void ScanItems(std::span<const BYTE> userData);
    void ReadItem(std::span<const BYTE> type, std::span<const BYTE> content);
    void FinishFigures(std::uint64_t fileSize);

    DWORD m_channels = 0;
    DWORD m_sampleRate = 0;
    DWORD m_timeScale = 0;          // of the media header; 0 when absent
    std::uint64_t m_mediaTicks = 0;  // the sum of every time-to-sample entry
};

}  // namespace tunora
