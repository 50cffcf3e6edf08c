// The bounded output of every key builder. A key builder walks its text once and appends to a
// caller buffer; the writer keeps one unit for the terminator and drops whatever no longer
// fits, so a headword that expands ('&' gives "and", U+00BC "1/4", U+2167 "viii") or a long
// query never writes past the key buffer. Stored keys are far shorter than the buffers, so the
// cut only ever shortens a query, never a database key.
#pragma once

#include <cstdint>

// Key buffers of the engine: 256 bytes, that is 128 UTF-16 units or 256 bytes, terminator
// included (127 characters or 255 bytes of key).
inline constexpr std::uint32_t kDicKeyUnits = 128;
inline constexpr std::uint32_t kDicKeyBytes = 256;

template <typename Char>
class DicKeyWriter {
public:
    // capacity: units of key, terminator included. A capacity of 0 writes nothing at all.
    DicKeyWriter(Char* key, std::uint32_t capacity) : m_key(key), m_capacity(capacity) {}

    void Put(Char c) {
        if (m_length + 1 < m_capacity)
            m_key[m_length++] = c;
    }
    // Appends a double-byte character only when both bytes fit, so a cut never leaves a lone
    // lead byte.
    void PutPair(Char lead, Char trail) {
        if (m_length + 2 < m_capacity) {
            m_key[m_length++] = lead;
            m_key[m_length++] = trail;
        }
    }
    template <typename From>
    void PutText(const From* text) {
        for (; *text != From(0); ++text)
            Put(static_cast<Char>(*text));
    }

    std::uint32_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }
    Char* Data() { return m_key; }

    // Writes the terminator and returns the key.
    Char* Finish() {
        if (m_capacity > 0)
            m_key[m_length] = Char(0);
        return m_key;
    }

private:
    Char* m_key;
    std::uint32_t m_capacity;
    std::uint32_t m_length = 0;
};

using DicWideKeyWriter = DicKeyWriter<char16_t>;
using DicByteKeyWriter = DicKeyWriter<char>;

// Steps over a "%U...?" escape at p, the way the key builders skip them: through the '?', or
// only the '%' when no '?' follows. Returns the position after what was skipped.
template <typename Char>
const Char* DicSkipKeyEscape(const Char* p) {
    for (const Char* q = p + 2; *q != Char(0); ++q) {
        if (*q == Char('?'))
            return q + 1;
    }
    return p + 1;
}
