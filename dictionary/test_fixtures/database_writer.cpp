// Laying out a dictionary database file: header | directories | SUID table | SUID blocks |
// headword blocks (sub-table by sub-table) | entry blocks | trailer.
#include "test_fixtures/database_writer.h"

#include "engine/dic_key_sort.h"
#include "engine/dic_make_key.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <cstdio>
#include <stdexcept>

namespace dictest {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kMagic[] = "QUILONDicDB";

// Writes the low width bytes of value, lowest first: 0x0600 with width 2 becomes 00 06. Width must
// not exceed 4, the size of value.
void Append(Bytes& out, std::uint32_t value, std::uint32_t width) {
    for (std::uint32_t i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendText(Bytes& out, const std::string& text) {
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(c));
}

void AppendBytes(Bytes& out, const Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::uint32_t TerminatorBytes(std::uint8_t charset) {
    return charset == 0 ? 2 : 1;
}

// One block as stored: its header and its stored or packed data.
struct EncodedBlock {
    // Header and data together, so bytes.size() is the block's full length in the file, while
    // packedSize and unpackedSize count the data alone.
    Bytes bytes;
    std::uint32_t packedSize;
    std::uint32_t unpackedSize;
    std::uint32_t recordCount;
};

// The header is packed size, unpacked size and record count, at 4 bytes a field (12 in all) or 2
// bytes (6 in all). With a compression value other than 1 the data is stored as it is and both
// sizes are equal.
EncodedBlock EncodeBlock(const DatabaseSpec& spec, const Bytes& data, std::uint32_t records) {
    const Bytes packed = spec.compression == 1 ? LzmaPack(data, spec.lzma) : data;
    const std::uint32_t width = spec.blockHeaderDigit == 4 ? 4 : 2;
    // Append would silently cut a larger size to its low 16 bits, so this has to throw before the
    // header is written.
    if (width == 2 && (packed.size() > 0xFFFF || data.size() > 0xFFFF))
        throw std::runtime_error("block too large for 6-byte block headers");
    EncodedBlock block{{},
                       static_cast<std::uint32_t>(packed.size()),
                       static_cast<std::uint32_t>(data.size()),
                       records};
    Append(block.bytes, block.packedSize, width);
    Append(block.bytes, block.unpackedSize, width);
    Append(block.bytes, records, width);
    AppendBytes(block.bytes, packed);
    return block;
}

struct EntryPlace {
    std::uint32_t block;
    std::uint32_t offsetInBlock;
};

// An entry as the block builders share it: PlanEntries sets locator and headword, BuildEntryBlocks
// fills in place, and BuildSuidBlocks reads it.
struct PlannedEntry {
    std::uint32_t locator;
    Bytes headword;
    EntryPlace place;
};

// A run of encoded blocks laid out back to back from a base offset.
struct BlockArea {
    std::vector<EncodedBlock> blocks;
    std::vector<std::uint32_t> relativeOffsets;
    std::uint32_t size = 0;

    // The offset is taken before size grows, so it is where the block starts: blocks of 100 and 60
    // bytes get offsets 0 and 100, and size ends at 160. Offsets stay relative because the area's
    // base is not known until Assemble.
    void Add(EncodedBlock block) {
        relativeOffsets.push_back(size);
        size += static_cast<std::uint32_t>(block.bytes.size());
        blocks.push_back(std::move(block));
    }
};

// An override changes the text alone. The width of the block headers still follows
// blockHeaderDigit, so a spec can make the two disagree on purpose.
std::string OptionsText(const DatabaseSpec& spec) {
    if (spec.optionsText)
        return *spec.optionsText;
    return spec.blockHeaderDigit == 4 ? "0000000004" : "";
}

// Builds one database in memory from a spec. The Build steps fill the members with blocks and
// tables that hold relative offsets; Assemble then fixes the area bases, writes the header and
// joins the parts. The members accumulate, so an instance serves for one Write.
class Writer {
public:
    explicit Writer(const DatabaseSpec& spec) : m_spec(spec) {}

    WrittenDatabase Write() {
        // The order matters: planning assigns locators, the entry blocks give entries their
        // places, and the SUID records need both. The word index needs the planned locators, and
        // Assemble needs the finished sizes.
        PlanEntries();
        BuildEntryBlocks();
        BuildSuidBlocks();
        BuildHeadwordBlocks();
        if (m_spec.wordIndex)
            BuildWordIndex();
        return Assemble();
    }

private:
    // The engine's search key of a headword in the database's text form.
    Bytes KeyOf(const std::u16string& headword, std::uint32_t id) const {
        Bytes text = EncodeText(headword, m_spec.charset);
        // Cutting to 254 bytes and adding two zero bytes keeps the text within 256 bytes and
        // terminated in either form, one-byte or UTF-16.
        text.resize(std::min<std::size_t>(text.size(), 254));
        text.insert(text.end(), 2, 0);
        Bytes key(256, 0);
        // Capacity counts units, not bytes: 128 UTF-16 units or 256 single bytes both fill the
        // 256-byte key buffer.
        const std::uint32_t capacity = m_spec.charset == 0 ? 128 : 256;
        DicMakeKey(m_spec.charset, key.data(), capacity, text.data(), id, 0);
        return key;
    }

    // Returns a copy of the sub-table's entries in the order they are numbered. PlanEntries and
    // BuildWordIndex both call it and rely on getting the same order each time.
    std::vector<WriterEntry> Ordered(const WriterSubTable& sub) const {
        std::vector<WriterEntry> entries = sub.entries;
        if (!m_spec.sortByKey)
            return entries;
        const std::uint32_t id = sub.keyId != 0 ? sub.keyId : m_spec.databaseId;
        std::vector<std::pair<Bytes, WriterEntry>> keyed;
        for (const WriterEntry& entry : entries)
            keyed.emplace_back(KeyOf(entry.headword, id), entry);
        // These pointers refer to key bytes owned by keyed, which must stay alive and unchanged
        // until the sort is done.
        std::vector<const void*> keys;
        for (const auto& pair : keyed)
            keys.push_back(pair.first.data());
        std::vector<std::uint32_t> order(keys.size());
        DicSortKeys(keys.data(), static_cast<std::uint32_t>(keys.size()), id,
                    m_spec.charset == 0 ? 0 : 1, nullptr, order.data());
        // order[i] is the index in keyed of the entry that belongs at position i, so order 2, 0, 1
        // puts the third entry first.
        for (std::size_t i = 0; i < keyed.size(); ++i)
            entries[i] = keyed[order[i]].second;
        return entries;
    }

    void PlanEntries() {
        // Numbers start at 1 and run on across sub-tables: with sub-tables of three and two
        // entries, the second one gets 4 and 5.
        std::uint32_t number = 1;
        m_planned.resize(m_spec.subTables.size());
        for (std::size_t s = 0; s < m_spec.subTables.size(); ++s) {
            for (const WriterEntry& entry : Ordered(m_spec.subTables[s])) {
                Bytes headword = EncodeText(entry.headword, m_spec.charset);
                // The headword's byte length is stored in one byte, hence the 255 limit. UTF-16
                // stops at 254 so that no unit is split: 130 characters, 260 bytes, are cut to 127
                // characters.
                if (headword.size() > 255)
                    headword.resize(m_spec.charset == 0 ? 254 : 255);
                // The category takes the top four bits of the locator and the number the bits
                // below: category 2 and number 5 give 0x20000005.
                m_planned[s].push_back(PlannedEntry{number | (entry.category << 28), headword, {}});
                m_bodies.push_back(EncodeText(entry.body, m_spec.charset));
                ++number;
            }
        }
    }

    // Entry bodies in entry-number order, each followed by its terminator.
    void BuildEntryBlocks() {
        Bytes data;
        std::uint32_t inBlock = 0;
        std::size_t index = 0;
        for (auto& plannedOfSub : m_planned) {
            for (PlannedEntry& entry : plannedOfSub) {
                // The place is recorded before the body is appended: the count of finished blocks
                // is the index of the block being filled, and data.size() is where this body will
                // start in it.
                entry.place = EntryPlace{static_cast<std::uint32_t>(m_entries.blocks.size()),
                                         static_cast<std::uint32_t>(data.size())};
                // m_bodies is one flat list in numbering order, so the index runs on across
                // sub-tables and must advance once per planned entry.
                AppendBytes(data, m_bodies[index++]);
                data.insert(data.end(), TerminatorBytes(m_spec.charset), 0);
                if (++inBlock == m_spec.entriesPerBlock) {
                    m_entries.Add(EncodeBlock(m_spec, data, inBlock));
                    data.clear();
                    inBlock = 0;
                }
            }
        }
        // Writes the last, partly filled block. A database without entries still gets one empty
        // block, so the entry area has at least a block header.
        if (inBlock > 0 || m_entries.blocks.empty())
            m_entries.Add(EncodeBlock(m_spec, data, inBlock));
    }

    // Writes a record per entry in numbering order: the entry block's offset within the entry
    // area, the body's offset in the unpacked block, and the locator. That is 12 bytes with 4-byte
    // block headers and 10 with 2-byte ones, where the body offset fits because EncodeBlock
    // refuses data over 0xFFFF bytes.
    void BuildSuidBlocks() {
        const std::uint32_t digit = m_spec.blockHeaderDigit == 4 ? 4 : 2;
        Bytes data;
        std::uint32_t inBlock = 0;
        std::uint32_t highest = 0;
        auto flush = [&] {
            // The pair must be added before the block, while m_suid.size is still this block's
            // start. Its second half is the locator of the block's last record, category bits
            // included.
            m_suidPairs.push_back({m_suid.size, highest});
            m_suid.Add(EncodeBlock(m_spec, data, inBlock));
            data.clear();
            inBlock = 0;
        };
        for (const auto& plannedOfSub : m_planned) {
            for (const PlannedEntry& entry : plannedOfSub) {
                Append(data, m_entries.relativeOffsets[entry.place.block], 4);
                Append(data, entry.place.offsetInBlock, digit);
                Append(data, entry.locator, 4);
                highest = entry.locator;
                if (++inBlock == m_spec.suidRecordsPerBlock)
                    flush();
            }
        }
        if (inBlock > 0)
            flush();
    }

    // Words in the code-unit order of their keys (the order the engine picks word blocks by),
    // each with the ascending locators of the entries holding it.
    void BuildWordIndex() {
        // The map sorts words by their key units, and the set sorts locators and drops repeats, so
        // a word occurring twice in an entry lists that entry once.
        std::map<std::vector<std::uint16_t>, std::set<std::uint32_t>> words;
        std::size_t index = 0;
        for (std::size_t s = 0; s < m_spec.subTables.size(); ++s) {
            // Repeats the ordering of PlanEntries so that position e here matches m_planned[s][e],
            // from which the locator is taken.
            const auto ordered = Ordered(m_spec.subTables[s]);
            for (std::size_t e = 0; e < ordered.size(); ++e, ++index) {
                // The space keeps the headword's last word from running into the first word of the
                // body.
                const std::u16string text = ordered[e].headword + u" " + ordered[e].body;
                std::u16string word;
                auto flush = [&] {
                    if (word.size() >= 2) {
                        // Words are keyed by the database id, even where a sub-table orders its
                        // headwords by its own keyId. Words that yield the same key share one
                        // record.
                        const Bytes key = KeyOf(word, m_spec.databaseId);
                        std::vector<std::uint16_t> units;
                        const std::size_t width = m_spec.charset == 0 ? 2 : 1;
                        for (std::size_t i = 0; i + width <= key.size(); i += width) {
                            const std::uint16_t unit =
                                width == 2 ? static_cast<std::uint16_t>(key[i] | key[i + 1] << 8) : key[i];
                            // The key buffer is zero-filled to 256 bytes, so the first zero unit
                            // ends the key.
                            if (unit == 0)
                                break;
                            units.push_back(unit);
                        }
                        words[units].insert(m_planned[s][e].locator);
                    }
                    word.clear();
                };
                for (char16_t c : text) {
                    // Setting bit 0x20 lower-cases an ASCII letter: 'A' 0x41 becomes 'a' 0x61. Any
                    // other character ends the word, so "word00012" yields "word".
                    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
                        word.push_back(static_cast<char16_t>(c | 0x20));
                    else
                        flush();
                }
                // Text that ends in a letter has no separator after it, so its last word is
                // flushed here.
                flush();
            }
        }
        const std::size_t width = m_spec.charset == 0 ? 2 : 1;
        Bytes data;
        std::uint32_t inBlock = 0;
        Bytes lastWord;
        auto flushBlock = [&] {
            // A table record is the word block's relative offset, read before Add moves it on, and
            // the block's last word, cut or zero-padded to the rest of the record. With the
            // default 36 bytes that leaves 32, or 16 UTF-16 units.
            Append(m_wordTable, m_words.size, 4);
            Bytes text = lastWord;
            text.resize(m_spec.wordRecordSize - 4u, 0);
            AppendBytes(m_wordTable, text);
            m_words.Add(EncodeBlock(m_spec, data, inBlock));
            data.clear();
            inBlock = 0;
        };
        for (const auto& [units, locators] : words) {
            Bytes word;
            for (std::uint16_t unit : units)
                Append(word, unit, static_cast<std::uint32_t>(width));
            // The length counts units, unlike the byte length in headword records. A two-unit
            // UTF-16 word held by one entry takes 1 + 4 + 2 + 2 + 4 = 13 bytes: length, word,
            // terminator, locator count, locator.
            data.push_back(static_cast<std::uint8_t>(units.size()));
            AppendBytes(data, word);
            data.insert(data.end(), width, 0);
            Append(data, static_cast<std::uint32_t>(locators.size()), 2);
            for (std::uint32_t locator : locators)
                Append(data, locator, 4);
            lastWord = word;
            if (++inBlock == m_spec.wordsPerBlock)
                flushBlock();
        }
        if (inBlock > 0)
            flushBlock();
    }

    // Gives each sub-table its own block area and directory, with one directory record per block.
    // A sub-table without entries keeps an empty area and directory, so both lists still line up
    // with the spec's sub-tables.
    void BuildHeadwordBlocks() {
        const std::uint32_t textBytes = m_spec.directoryRecordSize - 4u;
        for (const auto& plannedOfSub : m_planned) {
            BlockArea area;
            Bytes directory;
            Bytes data;
            std::uint32_t inBlock = 0;
            // Points into m_planned, which does not change here, so the headword is still there
            // when flush reads it.
            const Bytes* last = nullptr;
            std::uint32_t lastLocator = 0;
            auto flush = [&] {
                Append(directory, area.size, 4);
                if (m_spec.wordIndex) {
                    // With a word index the record ends in the last entry's number instead of its
                    // text. The mask removes the category: 0x20000005 becomes 5. The record is
                    // then 8 bytes, the size Header states.
                    Append(directory, lastLocator & 0xFFFFFF, 4);
                } else {
                    // The block's last headword is cut or zero-padded to the fixed record size, 32
                    // text bytes by default, so that records can be found by multiplication.
                    Bytes text = last != nullptr ? *last : Bytes{};
                    text.resize(textBytes, 0);
                    AppendBytes(directory, text);
                }
                area.Add(EncodeBlock(m_spec, data, inBlock));
                data.clear();
                inBlock = 0;
            };
            for (const PlannedEntry& entry : plannedOfSub) {
                // A record is the locator, the headword's length in bytes, its text and a
                // terminator that the length does not count.
                Append(data, entry.locator, 4);
                data.push_back(static_cast<std::uint8_t>(entry.headword.size()));
                AppendBytes(data, entry.headword);
                data.insert(data.end(), TerminatorBytes(m_spec.charset), 0);
                last = &entry.headword;
                lastLocator = entry.locator;
                if (++inBlock == m_spec.headwordsPerBlock)
                    flush();
            }
            if (inBlock > 0)
                flush();
            m_headwordAreas.push_back(std::move(area));
            m_directories.push_back(std::move(directory));
        }
    }

    // The header with every offset filled in; layout records where the fields went.
    Bytes Header(const DatabaseLayout& at, DatabaseLayout& layout) const {
        // Reads area offsets from at and notes field positions in layout. Assemble passes one
        // object as both, which works because the members read and the members written are
        // different ones; a new field must keep to that.
        const bool ext = m_spec.extendedRecords;
        const std::string options = OptionsText(m_spec);
        Bytes h;
        h.push_back(0);  // L, set below
        // The length covers the 11 characters of kMagic and the extra '#' bytes: with 5 extra it
        // is 16.
        h.push_back(static_cast<std::uint8_t>(11 + m_spec.extraMagicBytes));
        AppendText(h, kMagic);
        h.insert(h.end(), m_spec.extraMagicBytes, '#');
        layout.versionLengthOffset = static_cast<std::uint32_t>(h.size());
        h.push_back(static_cast<std::uint8_t>(m_spec.versionText.size()));
        AppendText(h, m_spec.versionText);
        h.push_back(0x56);  // byte V
        Append(h, m_spec.databaseId, 2);
        h.push_back(static_cast<std::uint8_t>(options.size()));
        AppendText(h, options);
        h.push_back(m_spec.charset);
        for (std::uint8_t attribute : m_spec.attributes)
            h.push_back(attribute);
        h.push_back(m_spec.compression);
        layout.flagsOffset = static_cast<std::uint32_t>(h.size());
        // Bit 0x01 announces the record count and record size fields written below under ext, and
        // 0x08 the word index fields. The default spec gives 0x03, and a word index makes it 0x0B.
        h.push_back(static_cast<std::uint8_t>(0x02 | (ext ? 0x01 : 0) |
                                              (m_spec.wordIndex ? 0x08 : 0)));
        Append(h, 0x11111111, 4);  // value 1
        Append(h, 0x2222, 2);
        Append(h, 0x3333, 2);
        layout.largestBlockOffset = static_cast<std::uint32_t>(h.size());
        Append(h, at.largestBlock, 4);
        h.push_back(0x44);  // value 4
        layout.subTableCountOffset = static_cast<std::uint32_t>(h.size());
        h.push_back(static_cast<std::uint8_t>(m_spec.subTables.size()));
        Append(h, 0x55555555, 4);
        if (m_spec.wordIndex) {
            Append(h, at.wordTableOffset, 4);
            Append(h, 0x12121212, 4);
            if (ext) {
                Append(h, static_cast<std::uint32_t>(m_wordTable.size() / m_spec.wordRecordSize), 2);
                Append(h, m_spec.wordRecordSize, 2);
            }
            Append(h, at.wordBlockBase, 4);
            Append(h, 0x34343434, 4);
        }
        layout.subTableRecordOffsets.clear();
        // Directories lie back to back in sub-table order, so each one starts where the previous
        // ends: two blocks with 36-byte records move the next directory on by 72 bytes.
        std::uint32_t directoryOffset = at.directoryOffset;
        for (std::size_t s = 0; s < m_spec.subTables.size(); ++s) {
            layout.subTableRecordOffsets.push_back(static_cast<std::uint32_t>(h.size()));
            Append(h, m_spec.subTables[s].value, 4);
            Append(h, directoryOffset, 4);
            Append(h, 0x6666, 2);
            h.push_back(0x77);
            if (ext) {
                Append(h, static_cast<std::uint32_t>(m_headwordAreas[s].blocks.size()), 2);
                Append(h, m_spec.wordIndex ? 8u : m_spec.directoryRecordSize, 2);
            }
            // While the header is being sized the bases are not known yet; a 0 of the same width
            // stands in, so the length comes out the same.
            Append(h, s < at.headwordBlockBases.size() ? at.headwordBlockBases[s] : 0, 4);
            Append(h, 0x88888888, 4);
            directoryOffset += static_cast<std::uint32_t>(m_directories[s].size());
        }
        layout.suidRecordOffset = static_cast<std::uint32_t>(h.size());
        Append(h, at.suidTableOffset, 4);
        Append(h, 0x99999999, 4);
        if (ext) {
            Append(h, static_cast<std::uint32_t>(m_suidPairs.size()), 2);
            Append(h, 8, 2);
        }
        Append(h, at.suidBlockBase, 4);
        Append(h, 0xAAAAAAAA, 4);
        Append(h, 0xBBBBBBBB, 4);  // value 6
        Append(h, 0xCCCCCCCC, 4);  // value 7
        Append(h, at.entryAreaBase, 4);
        Append(h, 0xDDDDDDDD, 4);  // value 8
        Append(h, 0, 2);           // checksum, set below
        // The length must fit the single byte at the start, which is written last because the size
        // is known only now. More sub-tables or longer texts can exceed it.
        if (h.size() > 255)
            throw std::runtime_error("header longer than 255 bytes");
        h[0] = static_cast<std::uint8_t>(h.size());
        layout.headerLength = h[0];
        return h;
    }

    WrittenDatabase Assemble() {
        DatabaseLayout layout;
        for (const auto* area : {&m_suid, &m_entries})
            for (const EncodedBlock& block : area->blocks)
                layout.largestBlock = std::max(layout.largestBlock, block.unpackedSize);
        for (const BlockArea& area : m_headwordAreas)
            for (const EncodedBlock& block : area.blocks)
                layout.largestBlock = std::max(layout.largestBlock, block.unpackedSize);

        // The header's length does not depend on the offsets it holds: size it first.
        DatabaseLayout sizing = layout;
        // Works on a copy, so the positions noted in this pass are discarded; only the length is
        // used.
        const std::uint32_t headerLength =
            static_cast<std::uint32_t>(Header(sizing, sizing).size());
        // These sums must follow the order in which the parts are appended below. With a 200-byte
        // header, one 72-byte directory and one SUID pair, the SUID table starts at 272 and its
        // blocks at 280.
        std::uint32_t offset = headerLength;
        layout.directoryOffset = offset;
        for (const Bytes& directory : m_directories)
            offset += static_cast<std::uint32_t>(directory.size());
        layout.suidTableOffset = offset;
        offset += static_cast<std::uint32_t>(m_suidPairs.size() * 8);
        layout.suidBlockBase = offset;
        offset += m_suid.size;
        for (const BlockArea& area : m_headwordAreas) {
            layout.headwordBlockBases.push_back(offset);
            offset += area.size;
        }
        layout.entryAreaBase = offset;
        offset += m_entries.size;
        // Without a word index the word table and word area are empty, so both offsets equal the
        // trailer's start and the appends below add nothing for them.
        layout.wordTableOffset = offset;
        offset += static_cast<std::uint32_t>(m_wordTable.size());
        layout.wordBlockBase = offset;

        WrittenDatabase written;
        Bytes& out = written.bytes;
        out = Header(layout, layout);
        for (const Bytes& directory : m_directories)
            AppendBytes(out, directory);
        for (const auto& [blockOffset, highest] : m_suidPairs) {
            Append(out, blockOffset, 4);
            Append(out, highest, 4);
        }
        AppendArea(out, m_suid, BlockKind::Suid, 0, layout);
        for (std::uint32_t s = 0; s < m_headwordAreas.size(); ++s)
            AppendArea(out, m_headwordAreas[s], BlockKind::Headword, s, layout);
        AppendArea(out, m_entries, BlockKind::Entry, 0, layout);
        AppendBytes(out, m_wordTable);
        AppendArea(out, m_words, BlockKind::Word, 0, layout);
        // The trailer is 13 bytes: the 11 characters of kMagic, without the header's extra bytes,
        // and a two-byte checksum that is zero until RewriteFileSum.
        AppendText(out, kMagic);
        Append(out, 0, 2);
        // The header sum goes first, because its two bytes are themselves part of the file sum.
        RewriteHeaderSum(out);
        RewriteFileSum(out);
        written.layout = layout;
        return written;
    }

    static void AppendArea(Bytes& out, const BlockArea& area, BlockKind kind,
                           std::uint32_t subTable, DatabaseLayout& layout) {
        for (const EncodedBlock& block : area.blocks) {
            // out.size() before the append is the absolute offset of the block's header. The list
            // ends up in file order: SUID, headword blocks by sub-table, entry, word.
            layout.blocks.push_back(
                BlockInfo{kind, subTable, static_cast<std::uint32_t>(out.size()), block.packedSize,
                          block.unpackedSize, block.recordCount});
            AppendBytes(out, block.bytes);
        }
    }

    // Held by reference, so the spec must outlive the writer; WriteDatabase uses the writer within
    // a single call.
    const DatabaseSpec& m_spec;
    std::vector<std::vector<PlannedEntry>> m_planned;
    std::vector<Bytes> m_bodies;
    BlockArea m_entries;
    BlockArea m_suid;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_suidPairs;
    std::vector<BlockArea> m_headwordAreas;
    std::vector<Bytes> m_directories;
    Bytes m_wordTable;
    BlockArea m_words;
};

}  // namespace

// Throws std::runtime_error for a spec without sub-tables, and also passes on the errors for
// blocks too large for 2-byte fields and for a header over 255 bytes.
WrittenDatabase WriteDatabase(const DatabaseSpec& spec) {
    if (spec.subTables.empty())
        throw std::runtime_error("a database needs a sub-table");
    return Writer(spec).Write();
}

DatabaseSpec GeneratedSpec(std::uint32_t count, std::uint8_t charset, std::uint8_t compression) {
    DatabaseSpec spec;
    spec.charset = charset;
    spec.compression = compression;
    spec.subTables.resize(1);
    char word[32];
    for (std::uint32_t i = 0; i < count; ++i) {
        // Five padded digits keep text order equal to number order up to word99999; word100000
        // would sort before it, which matters when the entries are written in the order given.
        std::snprintf(word, sizeof(word), "word%05u", i);
        std::u16string headword(word, word + std::char_traits<char>::length(word));
        spec.subTables[0].entries.push_back(
            {headword, u"%M" + headword + u": the meaning of " + headword + u"%m", 0});
    }
    return spec;
}

void RewriteHeaderSum(std::vector<std::uint8_t>& bytes) {
    // The header's first byte is its own length. The sum runs over the header except its last two
    // bytes, where it is stored: for length 200, bytes 0 to 197 are summed and the result goes to
    // 198. A length below 2 or past the end of the file makes at throw.
    const std::uint32_t length = bytes.at(0);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i + 2 < length; ++i)
        sum += bytes.at(i);
    PutLe(bytes, length - 2, sum & 0xFFFF, 2);
}

// Sums the whole file except its last two bytes and keeps the low 16 bits: 0x12345 is stored as 45
// 23. Call it after any other change, RewriteHeaderSum included.
void RewriteFileSum(std::vector<std::uint8_t>& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 2 < bytes.size(); ++i)
        sum += bytes[i];
    PutLe(bytes, static_cast<std::uint32_t>(bytes.size() - 2), sum & 0xFFFF, 2);
}

// Overwrites bytes in place and does not grow the vector; at throws std::out_of_range past the
// end, and bytes before that point have then already been changed.
void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t offset, std::uint32_t value,
           std::uint32_t width) {
    for (std::uint32_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> EncodeText(const std::u16string& text, std::uint8_t charset) {
    Bytes out;
    // UTF-16 is written low byte first, unit by unit, so surrogate pairs pass through as two
    // units. No terminator is added in any charset; callers append their own.
    if (charset == 0) {
        for (char16_t c : text) {
            out.push_back(static_cast<std::uint8_t>(c & 0xFF));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        return out;
    }
    // WideCharToMultiByte treats a length of 0 as an error, so empty text returns early.
    if (text.empty())
        return out;
    const UINT codePage = charset == 4 ? 949 : charset == 3 ? 1251 : 1252;
    const int length = static_cast<int>(text.size());
    // The first call only measures. As the length is passed explicitly, no terminating NUL is
    // converted or counted, and the second call fills exactly the needed bytes.
    const int needed =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(needed));
    WideCharToMultiByte(codePage, 0, text.data(), length, reinterpret_cast<char*>(out.data()),
                        needed, nullptr, nullptr);
    return out;
}

}  // namespace dictest
