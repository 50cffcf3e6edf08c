// Shared pieces of the headword search tests: databases of a word list ordered by the
// engine's keys, the headword of a result record as text, and a fixture that searches into a
// zeroed list of result records.
#pragma once

#include "engine_test_support.h"

#include "engine/dic_database_list.h"
#include "engine/dic_search.h"

#include <cstring>
#include <string>
#include <vector>

namespace dictest {

constexpr std::uint32_t kCapacity = 130;

inline DatabaseSpec Words(std::uint16_t id, std::uint8_t charset,
                          const std::vector<std::u16string>& words, std::uint32_t perBlock = 4) {
    DatabaseSpec spec;
    spec.databaseId = id;
    spec.charset = charset;
    spec.headwordsPerBlock = perBlock;
    spec.entriesPerBlock = 8;
    spec.suidRecordsPerBlock = 8;
    spec.sortByKey = true;
    spec.subTables.resize(1);
    for (const std::u16string& word : words)
        spec.subTables[0].entries.push_back({word, u"%K" + word + u"%M\nmeaning of " + word, 0});
    return spec;
}

// As Words for the database and sub-table that dictionary id maps to; the sub-tables before it
// hold one placeholder headword each.
inline DatabaseSpec WordsAt(std::uint16_t id, std::uint8_t charset,
                            const std::vector<std::u16string>& words, std::uint32_t perBlock = 4) {
    std::uint32_t subTable = 0;
    const auto databaseId = static_cast<std::uint16_t>(DicMapDictionaryId(id, &subTable));
    DatabaseSpec spec = Words(databaseId, charset, words, perBlock);
    spec.subTables[0].keyId = id;
    std::vector<WriterSubTable> tables(subTable);
    for (WriterSubTable& table : tables)
        table.entries.push_back({u"a", u"%Ka%M\nplaceholder", 0});
    tables.push_back(spec.subTables[0]);
    spec.subTables = tables;
    return spec;
}

inline std::u16string Headword(const DicResultEntry& entry, std::uint8_t charset) {
    std::u16string out;
    if (charset == 0) {
        for (std::size_t i = 0; i + 1 < sizeof(entry.headword); i += 2) {
            const char16_t c =
                static_cast<char16_t>(entry.headword[i] | entry.headword[i + 1] << 8);
            if (c == 0)
                break;
            out.push_back(c);
        }
        return out;
    }
    for (std::uint8_t b : entry.headword) {
        if (b == 0)
            break;
        out.push_back(b);
    }
    return out;
}

class SearchTest : public EngineTest {
protected:
    SearchTest() : m_entries(kCapacity) {}

    DicStatus Search(std::uint32_t id, const std::u16string& query, std::uint8_t charset,
                     std::uint32_t capacity = kCapacity) {
        m_list = DicResultList{m_entries.data(), capacity, 0, 0};
        std::memset(m_entries.data(), 0, m_entries.size() * sizeof(DicResultEntry));
        if (charset == 0)
            return DicSearch(m_engine, static_cast<std::int32_t>(id), query.c_str(), &m_list);
        std::vector<std::uint8_t> bytes = EncodeText(query, charset);
        bytes.push_back(0);
        return DicSearch(m_engine, static_cast<std::int32_t>(id), bytes.data(), &m_list);
    }

    std::u16string Current(std::uint8_t charset) const {
        return Headword(m_entries[m_list.current], charset);
    }

    std::vector<DicResultEntry> m_entries;
    DicResultList m_list{};
};

}  // namespace dictest
