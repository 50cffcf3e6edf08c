// The stacking order of top-level windows: topmost windows (WS_EX_TOPMOST) in a band above the
// others, each band ordered top first. One implementation for both sides: a process keeps the
// order of its own windows, devicehost the order of the device's.
#pragma once

#include <cstdint>
#include <vector>

namespace nemar::user {

class ZOrder {
public:
    // Adds a window at the top of its band (a window already present moves there).
    void Insert(std::uint32_t id, bool topmost);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const;
    bool IsTopmost(std::uint32_t id) const;

    // To the top of the window's band.
    void Raise(std::uint32_t id);
    // To the bottom of everything: a topmost window sent there stops being topmost.
    void Lower(std::uint32_t id);
    // Into the other band, at its top.
    void SetTopmost(std::uint32_t id, bool topmost);
    // Just below `after`, when both are in the same band; otherwise nothing changes. False
    // when nothing changed.
    bool PlaceBelow(std::uint32_t id, std::uint32_t after);

    // Top first.
    std::vector<std::uint32_t> Ids() const;
    bool Empty() const { return m_entries.empty(); }

private:
    struct Entry {
        std::uint32_t id;
        bool topmost;
    };
    std::size_t BandTop(bool topmost) const;
    std::vector<Entry>::iterator Find(std::uint32_t id);
    std::vector<Entry>::const_iterator Find(std::uint32_t id) const;

    std::vector<Entry> m_entries;  // top first
};

}  // namespace nemar::user
