// Bounded output for the engine's text forms: a writer that never passes its capacity and
// always leaves room for the terminator, so headwords of any length read from a database are
// cut, never written past the caller's buffer.
#pragma once

#include <cstdint>

template <typename Char>
class DicTextWriter {
public:
    // capacity: units of out including the terminator; 0 writes nothing at all.
    DicTextWriter(Char* out, std::uint32_t capacity) : m_out(out), m_capacity(capacity) {}

    // Appends c; false (and nothing written) when only the terminator's room is left.
    bool Put(Char c) {
        if (m_out == nullptr || m_length + 1 >= m_capacity)
            return false;
        m_out[m_length++] = c;
        return true;
    }

    // Appends a whole run or nothing, so a double-byte character is never split.
    bool PutAll(const Char* text, std::uint32_t count) {
        if (m_out == nullptr || m_length + count >= m_capacity)
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            m_out[m_length++] = text[i];
        return true;
    }

    // Writes the terminator after what was written. Returns out.
    Char* Finish() {
        if (m_out != nullptr && m_capacity > 0)
            m_out[m_length] = 0;
        return m_out;
    }

    std::uint32_t Length() const { return m_length; }

private:
    Char* m_out;
    std::uint32_t m_capacity;
    std::uint32_t m_length = 0;
};
