// The synchronised lyrics reader: finding the block in the three containers, and the pages.
#include "lyrics_reader.h"

#include "asf_header.h"
#include "byte_cursor.h"
#include "byte_source.h"
#include "id3v2_tag.h"
#include "ogg_packet_stream.h"
#include "text_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tunora {
namespace {


// "WM/Lyrics" in UTF-16LE with its terminating zero: 20 bytes.
constexpr BYTE kWmLyricsName[] = {'W', 0, 'M', 0, '/', 0, 'L', 0, 'y', 0,
                                  'r', 0, 'i', 0, 'c', 0, 's', 0, 0,   0};
constexpr char kOggLyricsComment[] = "LDB=USLT";
// What follows "LDB=USLT" in front of the block: the frame's size, two flag bytes and the
// frame data's own prefix.
constexpr size_t kOggFrameFieldBytes = 4 + 2 + kUsltPrefixBytes;

// NextPage's result when it has written the caller's lines; 0 means that they were left as they
// were.
constexpr int kPageChanged = 8;

// One UTF-8 sequence of up to four bytes at text[0] as UTF-16 (a pair above U+FFFF); the
// sequence's bytes, 0 when it is cut off by the text's end. Lead and continuation bits are
// taken as they stand: the lyrics tools write the text.
size_t Utf8CharToUtf16(std::span<const BYTE> text, WCHAR* out, size_t& units) {
    BYTE lead = text[0];
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size())
        return 0;
    static constexpr BYTE kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC.
    // The length test above has made sure that all of these bytes exist.
    DWORD codePoint = lead & kLeadMask[length];
    for (size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    // Four-byte sequences can carry up to 0x1FFFFF, beyond the Unicode range; those become the
    // replacement character before encoding.
    if (codePoint > 0x10FFFF)
        codePoint = 0xFFFD;
    units = EncodeUtf16(codePoint, out);
    return length;
}

}  // namespace

LyricsReader::LyricsReader() {
    std::memcpy(m_deviceTag, kNemarLyricsTag, kLyricsTagBytes);
}

// Forgets the lyrics found, but keeps the buffers, the device tag and the line layout for the next
// search.
void LyricsReader::Reset() {
    m_hasLyrics = 0;
    m_currentRecord = 0;
    m_container = Container::None;
}

void LyricsReader::SetDeviceTag(const BYTE tag[kLyricsTagBytes]) {
    std::memcpy(m_deviceTag, tag, kLyricsTagBytes);
}

// The reader keeps only the pointer, so the caller's buffer must stay alive while pages are read.
// Its size limits how many record bytes Load can keep.
void LyricsReader::SetDataBuffer(BYTE* buffer, size_t size) {
    m_data = buffer;
    m_dataSize = buffer ? size : 0;
}

// Must hold at least the 64 header bytes; with a smaller or null buffer CheckInWorkBuffer refuses
// every block and no search succeeds.
void LyricsReader::SetWorkBuffer(BYTE* buffer, size_t size) {
    m_work = buffer;
    m_workSize = buffer ? size : 0;
}

// Both values change together or not at all. They also set how many units the lines array given to
// SeekPage and NextPage must hold, so change them only along with that array.
void LyricsReader::SetLineLayout(int linesPerPage, int bytesPerLine) {
    if (linesPerPage >= 1 && bytesPerLine >= 4) {
        m_linesPerPage = linesPerPage;
        m_bytesPerLine = bytesPerLine;
    }
}

bool LyricsReader::CheckBlockHeader(std::span<const BYTE> block, Container container) {
    if (block.size() < kLyricsHeaderBytes)
        return false;
    for (size_t i = 0; i < kLyricsTagBytes; ++i) {
        BYTE expected = m_deviceTag[i];
        if (container == Container::Ogg && expected == 0)
            expected = 0x80;
        if (block[i] != expected)
            return false;
    }
    if ((block[16] & 1) || (block[17] & 1))
        return false;
    // Stored only once the header has passed, ready for RecordTime. Bytes 00 01 F4 give 500, which
    // is 5 seconds.
    m_timeBias = (DWORD(block[18]) << 16) | (DWORD(block[19]) << 8) | block[20];
    return true;
}

bool LyricsReader::CheckInWorkBuffer(std::span<const BYTE> block, Container container) {
    if (!m_work || m_workSize < kLyricsHeaderBytes || block.size() < kLyricsHeaderBytes)
        return false;
    std::copy_n(block.begin(), kLyricsHeaderBytes, m_work);
    return CheckBlockHeader(std::span<const BYTE>(m_work, kLyricsHeaderBytes), container);
}

// Keeps as many record bytes as fit in the data buffer. A record cut off at the end later fails
// RecordIsValid, so paging stops in front of it. An empty record area still counts as found, but
// NextPage returns 0 for it.
bool LyricsReader::Load(std::span<const BYTE> records, Container container) {
    if (!m_data)
        return false;
    m_dataLength = std::min(records.size(), m_dataSize);
    std::copy_n(records.begin(), m_dataLength, m_data);
    m_container = container;
    m_currentRecord = 0;
    m_hasLyrics = 1;
    return true;
}

// The last "USLT" frame of the ID3v2 tag: encoding, language, empty description, block.
bool LyricsReader::FindInId3(ByteSource& source) {
    Id3v2Tag tag;
    if (!tag.Load(source) || tag.Header().bodySize < 1)
        return false;
    std::vector<BYTE> lyrics;
    bool found = false;
    tag.ForEachFrame([&](const Id3v2Frame& frame) {
        if (std::strcmp(frame.id, "USLT") == 0 && !frame.unreadable) {
            // Copied because the frame's data ends with the callback; a later "USLT" frame
            // replaces an earlier one.
            lyrics.assign(frame.data.begin(), frame.data.end());
            found = true;
        }
    });
    if (!found || lyrics.size() < kUsltPrefixBytes + kLyricsHeaderBytes)
        return false;
    std::span<const BYTE> block = std::span<const BYTE>(lyrics).subspan(kUsltPrefixBytes);
    // The header check must come before Load, which marks the lyrics as present. It also
    // guarantees the 64 bytes that subspan skips.
    return CheckInWorkBuffer(block, Container::Mp3) &&
           Load(block.subspan(kLyricsHeaderBytes), Container::Mp3);
}

// The first "WM/Lyrics" descriptor of the Extended Content Description: its value is the block.
bool LyricsReader::FindInAsf(ByteSource& source) {
    AsfHeader header;
    if (!header.Load(source) || (header.Reserved1() != 1 && header.Reserved2() != 2))
        return false;
    const AsfObject* object = header.Find(kAsfExtendedContentDescription);
    if (!object)
        return false;
    // Each descriptor is a name length, the name, a value type, a value length and the value, so
    // all of them must be read in order to reach the next one.
    ByteCursor cursor(object->data);
    WORD count = cursor.U16LE();
    for (WORD i = 0; i < count && cursor.Ok(); ++i) {
        auto name = cursor.Take(cursor.U16LE());
        cursor.U16LE();  // value type
        auto value = cursor.Take(cursor.U16LE());
        if (!cursor.Ok())
            return false;
        // The size includes the terminating zero, so a name stored without it does not match.
        if (name.size() != sizeof kWmLyricsName ||
            !std::equal(name.begin(), name.end(), kWmLyricsName))
            continue;
        // The first matching descriptor decides: if its block is refused, later ones are not
        // tried.
        return CheckInWorkBuffer(value, Container::Wma) &&
               Load(value.subspan(kLyricsHeaderBytes), Container::Wma);
    }
    return false;
}

// The comment "LDB=USLT..." of the Vorbis comment header, read through the stream's packets so
// page headers never mix into the records.
bool LyricsReader::FindInOgg(ByteSource& source) {
    OggPacketStream packets(source);
    BYTE header[7];
    BYTE length[4];
    // Packet type 3 is the Vorbis comment header. Its seven bytes are the type and the codec name,
    // followed by the vendor string's length and text, which are skipped to reach the comment
    // count.
    if (!packets.Begin() || !packets.NextPacket() || !packets.ReadExact(header, 7) ||
        header[0] != 3 || !packets.ReadExact(length, 4) ||
        !packets.Skip(ByteCursor(length).U32LE()) || !packets.ReadExact(length, 4))
        return false;
    DWORD count = ByteCursor(length).U32LE();
    for (DWORD i = 0; i < count; ++i) {
        if (!packets.ReadExact(length, 4))
            return false;
        DWORD commentBytes = ByteCursor(length).U32LE();
        BYTE start[8] = {};
        // A comment may be shorter than eight bytes; reading only its own bytes keeps the stream
        // aligned with the next length field.
        size_t peeked = std::min<size_t>(commentBytes, sizeof start);
        if (!packets.ReadExact(start, peeked))
            return false;
        if (peeked < sizeof start || std::memcmp(start, kOggLyricsComment, 8) != 0) {
            if (!packets.Skip(commentBytes - peeked))
                return false;
            continue;
        }
        // The rest of the comment, as far as it, the file and the data buffer go.
        size_t rest = std::min<size_t>(commentBytes - peeked,
                                       kOggFrameFieldBytes + kLyricsHeaderBytes + m_dataSize);
        std::vector<BYTE> slot(rest);
        // Shrinks the slot to what was really read, so a truncated file yields a shorter block and
        // no filler zeros.
        slot.resize(packets.Read(slot.data(), rest));
        ByteCursor frame(slot);
        DWORD frameBytes = frame.SyncSafe32();
        frame.Skip(2 + kUsltPrefixBytes);
        if (!frame.Ok() || frameBytes < kUsltPrefixBytes + kLyricsHeaderBytes)
            return false;
        auto block = frame.Rest();
        if (!CheckInWorkBuffer(block, Container::Ogg))
            return false;
        // Takes the smaller of what the frame declares and what was read. A frame of 1070 bytes
        // declares 1070 - 6 - 64 = 1000 record bytes; if only 500 follow the block header, 500 are
        // loaded.
        size_t recordBytes = std::min<size_t>(frameBytes - kUsltPrefixBytes - kLyricsHeaderBytes,
                                              block.size() - kLyricsHeaderBytes);
        return Load(block.subspan(kLyricsHeaderBytes, recordBytes), Container::Ogg);
    }
    return false;
}

// The gate for RecordTime, NextRecord and the text access, which do no bounds checks of their own.
// The six header bytes must fit before any is read, then the text must end within the loaded data:
// at offset 100 with 20 text bytes, m_dataLength must be at least 126.
bool LyricsReader::RecordIsValid(size_t offset) const {
    if (offset + kLyricsRecordHeaderBytes > m_dataLength)
        return false;
    const BYTE* r = m_data + offset;
    return (r[0] == kLyricsRecordTypeA || r[0] == kLyricsRecordTypeB) && (r[1] & 0x7F) == 0 &&
           offset + kLyricsRecordHeaderBytes + r[5] <= m_dataLength;
}

int LyricsReader::RecordTime(size_t offset) const {
    const BYTE* r = m_data + offset;
    DWORD stamp = (DWORD(r[2] & 0x7F) << 14) | (DWORD(r[3] & 0x7F) << 7) | (r[4] & 0x7F);
    // Stamp bytes 00 03 74 give 3 * 128 + 116 = 500; with a bias of 200 the time is 300, or 3
    // seconds. A bias above the stamp wraps to a very large time instead of a negative one: 500 -
    // 600 becomes 16777116.
    return static_cast<int>((stamp - m_timeBias) & kLyricsTimeMask);
}

size_t LyricsReader::NextRecord(size_t offset) const {
    return offset + kLyricsRecordHeaderBytes + m_data[offset + 5];
}

// Characters of the record's text, blanks in front dropped, at most a line's worth; the rest of
// the line is zero-filled.
bool LyricsReader::ReadRecordIntoLine(size_t offset, WCHAR* line) const {
    if (!RecordIsValid(offset))
        return false;
    std::span<const BYTE> text(m_data + offset + kLyricsRecordHeaderBytes, m_data[offset + 5]);
    const size_t maxChars = CharsPerLine();
    size_t stored = 0;
    for (size_t i = 0; i < text.size() && stored < maxChars;) {
        WCHAR units[2];
        size_t count = 1;
        if (m_container == Container::Ogg) {
            size_t length = Utf8CharToUtf16(text.subspan(i), units, count);
            if (length == 0)
                break;
            i += length;
        } else {
            // A single byte left over at the end is no UTF-16 unit and is dropped.
            if (i + 1 >= text.size())
                break;
            units[0] = WCHAR(text[i] | (text[i + 1] << 8));
            i += 2;
            // A surrogate pair goes into the line whole or not at all.
            if (units[0] >= 0xD800 && units[0] <= 0xDBFF && i + 1 < text.size()) {
                units[1] = WCHAR(text[i] | (text[i + 1] << 8));
                if (units[1] >= 0xDC00 && units[1] <= 0xDFFF) {
                    count = 2;
                    i += 2;
                }
            }
        }
        // Applies only while the line is still empty, so spaces inside the text stay.
        if (stored == 0 && count == 1 && units[0] == u' ')
            continue;
        // With one place left, a pair ends the line here and is not split.
        if (stored + count > maxChars)
            break;
        std::copy_n(units, count, line + stored);
        stored += count;
    }
    std::fill(line + stored, line + UnitsPerLine(), WCHAR(0));
    return true;
}

int LyricsReader::SeekPage(WCHAR* lines, int time) {
    m_currentRecord = 0;
    if (m_dataLength >= kLyricsRecordHeaderBytes + 1) {
        // Stops at the first record that is not earlier than time, leaving m_currentRecord on the
        // one before it. With records at 0, 100 and 200, time 101 selects the record at 100, while
        // time 100 still selects the one at 0. If no record is earlier, the first stays selected
        // and NextPage decides whether it is due.
        for (size_t offset = 0; RecordIsValid(offset) && RecordTime(offset) < time;
             offset = NextRecord(offset))
            m_currentRecord = offset;
    }
    return NextPage(lines, time);
}

// Shows the next page once its first record is due, then leaves m_currentRecord on the first
// record not shown, so repeated calls with a rising time walk through the lyrics. Until then it
// returns 0 and does not touch the lines.
int LyricsReader::NextPage(WCHAR* lines, int time) {
    if (!m_data || m_currentRecord + kLyricsRecordHeaderBytes >= m_dataLength)
        return 0;
    // Only the page's first record is compared with time. With three lines per page and records at
    // 100, 200 and 300, all three appear at time 100.
    if (!RecordIsValid(m_currentRecord) || RecordTime(m_currentRecord) > time)
        return 0;
    for (int line = 0; line < m_linesPerPage; ++line) {
        WCHAR* out = lines + size_t(line) * UnitsPerLine();
        bool produced = m_currentRecord + kLyricsRecordHeaderBytes < m_dataLength &&
                        ReadRecordIntoLine(m_currentRecord, out);
        if (!produced) {
            // Clears this line and all lines below it, so a short last page shows no text left
            // from the page before.
            std::fill(out, lines + size_t(m_linesPerPage) * UnitsPerLine(), WCHAR(0));
            break;
        }
        m_currentRecord = NextRecord(m_currentRecord);
    }
    return kPageChanged;
}

}  // namespace tunora
