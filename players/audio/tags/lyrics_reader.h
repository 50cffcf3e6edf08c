// Finds the device's block of synchronised lyrics in an MP3, WMA or Ogg Vorbis file (layout in
// lyrics_block.h), loads its records into the player's data buffer and, as playback advances,
// writes pages of lines for the lyrics panel. There is one reader in the player; the panel
// resets it for each file.
#pragma once

#include "lyrics_block.h"

#include <windows.h>

namespace tunora {

class ByteSource;

class LyricsReader {
public:
    enum class Container { None = 0, Mp3 = 1, Wma = 2, Ogg = 3 };

    // Set up with the device tag "[NEMAR K7]", four lines of 52 bytes a page, and no buffers.
    LyricsReader();

    // Forgets the lyrics: no lyrics, first record, no container.
    void Reset();
    void SetDeviceTag(const BYTE tag[kLyricsTagBytes]);
    // The buffer the records are loaded into (the player's, 131072 bytes).
    void SetDataBuffer(BYTE* buffer, size_t size);
    // The buffer block headers are checked in (the player's, 512 bytes; 64 are used).
    void SetWorkBuffer(BYTE* buffer, size_t size);
    // Lines of a page and bytes of a line (a line holds bytesPerLine / 2 - 1 characters and a
    // terminator). Values below 1 line or 4 bytes are not taken.
    void SetLineLayout(int linesPerPage, int bytesPerLine);

    DWORD HasLyrics() const { return m_hasLyrics; }
    Container ContainerKind() const { return m_container; }
    size_t DataLength() const { return m_dataLength; }

    // Locate and load a block; false (no lyrics) for any read failure, missing slot or header
    // mismatch. The source's position moves.
    bool FindInId3(ByteSource& source);
    bool FindInAsf(ByteSource& source);
    bool FindInOgg(ByteSource& source);

    // Start showing at time (10 ms units): from the last record before it. Returns 8 when the
    // lines were rewritten, 0 when nothing changed.
    int SeekPage(WCHAR* lines, int time);
    // The next page once its first record's time has come: 8 when the lines were rewritten,
    // 0 when nothing changed.
    int NextPage(WCHAR* lines, int time);

private:
    bool CheckBlockHeader(std::span<const BYTE> block, Container container);
    bool Load(std::span<const BYTE> records, Container container);
    // Copies the block header into the work buffer and checks it there.
    bool CheckInWorkBuffer(std::span<const BYTE> block, Container container);
    int RecordTime(size_t offset) const;
    bool RecordIsValid(size_t offset) const;
    // Writes the record at offset into line; false when it cannot be produced.
    bool ReadRecordIntoLine(size_t offset, WCHAR* line) const;
    size_t NextRecord(size_t offset) const;
    size_t CharsPerLine() const { return size_t(m_bytesPerLine) / 2 - 1; }
    size_t UnitsPerLine() const { return size_t(m_bytesPerLine) / 2; }

    DWORD m_hasLyrics = 0;
    BYTE m_deviceTag[kLyricsTagBytes];
    int m_linesPerPage = 4;
    int m_bytesPerLine = 52;
    size_t m_dataLength = 0;
    DWORD m_timeBias = 0;
    size_t m_currentRecord = 0;
    BYTE* m_data = nullptr;
    size_t m_dataSize = 0;
    BYTE* m_work = nullptr;
    size_t m_workSize = 0;
    Container m_container = Container::None;
};

}  // namespace tunora
