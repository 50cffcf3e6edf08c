// ZOrder: a vector kept as [topmost band][normal band], each top first.
#include "user/z_order.h"

#include <algorithm>

namespace nemar::user {

// Keeps window numbers in one vector whose topmost entries all come before the normal ones, and
// every change preserves that split. Insert is the base of Raise and SetTopmost: it removes the
// old entry, then places the number at the head of its band. Changes to an unknown number do
// nothing, except through Insert, which adds it.
std::vector<ZOrder::Entry>::iterator ZOrder::Find(std::uint32_t id) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [id](const Entry& e) { return e.id == id; });
}

std::vector<ZOrder::Entry>::const_iterator ZOrder::Find(std::uint32_t id) const {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [id](const Entry& e) { return e.id == id; });
}

std::size_t ZOrder::BandTop(bool topmost) const {
    if (topmost)
        return 0;
    // The normal band starts after the topmost entries, so their count is its index.
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [](const Entry& e) { return e.topmost; }));
}

void ZOrder::Insert(std::uint32_t id, bool topmost) {
    // Must come before BandTop() counts. With 5 and 7 topmost and 9 normal, Insert(5, false)
    // leaves one topmost entry, so 5 goes to index 1: 7, 5, 9.
    Remove(id);
    m_entries.insert(m_entries.begin() + static_cast<long>(BandTop(topmost)), Entry{id, topmost});
}

void ZOrder::Remove(std::uint32_t id) {
    auto it = Find(id);
    if (it != m_entries.end())
        m_entries.erase(it);
}

bool ZOrder::Contains(std::uint32_t id) const {
    return Find(id) != m_entries.end();
}

bool ZOrder::IsTopmost(std::uint32_t id) const {
    auto it = Find(id);
    return it != m_entries.end() && it->topmost;
}

void ZOrder::Raise(std::uint32_t id) {
    auto it = Find(id);
    if (it != m_entries.end())
        Insert(id, it->topmost);
}

void ZOrder::Lower(std::uint32_t id) {
    if (!Contains(id))
        return;
    Remove(id);
    // The very end lies in the normal band, so a lowered window loses its topmost flag.
    m_entries.push_back(Entry{id, false});
}

void ZOrder::SetTopmost(std::uint32_t id, bool topmost) {
    if (Contains(id))
        Insert(id, topmost);
}

bool ZOrder::PlaceBelow(std::uint32_t id, std::uint32_t after) {
    auto self = Find(id);
    auto other = Find(after);
    if (self == m_entries.end() || other == m_entries.end() || id == after ||
        self->topmost != other->topmost)
        return false;
    Entry entry = *self;
    m_entries.erase(self);
    // The erase invalidates both iterators and may shift the other entry, hence the copy and the
    // second Find().
    m_entries.insert(Find(after) + 1, entry);
    return true;
}

std::vector<std::uint32_t> ZOrder::Ids() const {
    std::vector<std::uint32_t> ids;
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        ids.push_back(e.id);
    return ids;
}

}  // namespace nemar::user
