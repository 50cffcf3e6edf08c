// The in-memory host's callbacks, counters and planned faults.
#include "test_fixtures/memory_host.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace dictest {

namespace {

// Serves the engine's file, memory and random callbacks from one MemoryHost. The callbacks are
// static, so they find their host through g_active, which the constructor sets and the destructor
// puts back. Open, Read, Seek and Malloc ask Trip whether to fail before they do their work, while
// the counters and the block map record what the engine did for the tests to check.
MemoryHost* g_active = nullptr;

MemoryHost& Active() {
    assert(g_active != nullptr && "the engine called back with no MemoryHost active");
    return *g_active;
}

}  // namespace

// An open file: the bytes it was opened on (kept even if the file is removed meanwhile, as
// an open stream keeps a deleted file) and the position.
struct MemoryHost::OpenFile {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t position = 0;
};

MemoryHost::MemoryHost() : m_previous(g_active) {
    g_active = this;
}

// Frees what the engine still holds, then hands the active place back. Nested hosts must therefore
// be destroyed in reverse order of construction, or g_active would be left on the wrong one.
MemoryHost::~MemoryHost() {
    for (auto& [block, info] : m_blocks)
        std::free(block);
    g_active = m_previous;
}

DicHostCallbacks MemoryHost::Callbacks() const {
    // Value-initialised, so a field not set below stays zero or null.
    DicHostCallbacks callbacks{};
    callbacks.checkTrailer = 1;
    callbacks.open = Open;
    callbacks.close = Close;
    callbacks.read = Read;
    callbacks.seek = Seek;
    callbacks.tell = Tell;
    callbacks.malloc = Malloc;
    callbacks.free = Free;
    callbacks.rand = Rand;
    return callbacks;
}

void MemoryHost::AddFile(const std::u16string& path, std::vector<std::uint8_t> bytes) {
    // Replaces the map entry and not the bytes behind it, so a file already open goes on reading
    // its old contents.
    m_files[path] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

void MemoryHost::RemoveFile(const std::u16string& path) {
    m_files.erase(path);
}

void MemoryHost::FailNth(Call call, std::uint64_t n, bool fromThenOn) {
    // Each kind has one slot, so a new plan replaces the former one of that kind. With n = 0
    // nothing is planned.
    m_faults[static_cast<int>(call)] = Fault{n, fromThenOn, false};
    m_faultFired = false;
}

void MemoryHost::ClearFaults() {
    for (Fault& fault : m_faults)
        fault = Fault{};
}

std::uint64_t MemoryHost::LiveBytes() const {
    std::uint64_t total = 0;
    for (const auto& [block, info] : m_blocks)
        total += info.size;
    return total;
}

std::uint64_t MemoryHost::AllocationsOfSite(std::uint32_t site) const {
    // Counts successful allocations over the host's whole life; Free does not lower it.
    auto it = m_siteCounts.find(site);
    return it == m_siteCounts.end() ? 0 : it->second;
}

// Steps the countdown of one kind and tells whether this call must fail. With n = 3 the first two
// calls pass and the third fails; after that the countdown rests at 0, so calls pass again unless
// the fault is sticky.
bool MemoryHost::Trip(Call call) {
    Fault& fault = m_faults[static_cast<int>(call)];
    if (fault.active)
        return true;
    if (fault.countdown == 0)
        return false;
    if (--fault.countdown > 0)
        return false;
    m_faultFired = true;
    fault.active = fault.sticky;
    return true;
}

int MemoryHost::Open(const char16_t* path, DicFileRec* file, std::uint32_t write, std::uint32_t) {
    MemoryHost& host = Active();
    if (path == nullptr || file == nullptr)
        return 0;
    *file = DicFileRec{};
    // An open for writing is refused before Trip, so it does not use up a planned fault; a path
    // that does not exist does.
    if (write != 0 || host.Trip(Call::Open))
        return 0;
    auto it = host.m_files.find(path);
    if (it == host.m_files.end())
        return 0;
    file->handle = new OpenFile{it->second, 0};
    ++host.m_openFiles;
    ++host.m_opens;
    return 1;
}

int MemoryHost::Close(DicFileRec* file) {
    MemoryHost& host = Active();
    ++host.m_closes;
    if (file == nullptr || file->handle == nullptr) {
        ++host.m_badCloses;
        return -1;
    }
    delete static_cast<OpenFile*>(file->handle);
    *file = DicFileRec{};
    --host.m_openFiles;
    return 0;
}

std::uint32_t MemoryHost::Read(DicFileRec* file, void* buffer, std::uint32_t count, std::uint32_t) {
    MemoryHost& host = Active();
    ++host.m_reads;
    auto* open = static_cast<OpenFile*>(file->handle);
    if (open == nullptr || host.Trip(Call::Read))
        return 0;
    // Reads are cut at the end of the file: with 10 bytes, position 8 and a count of 4, got is 2.
    // Past the end left is 0, so the position stays put.
    const auto size = static_cast<std::int64_t>(open->bytes->size());
    const std::int64_t left = open->position < size ? size - open->position : 0;
    const auto got = static_cast<std::uint32_t>(count < left ? count : left);
    if (got > 0)
        std::memcpy(buffer, open->bytes->data() + open->position, got);
    open->position += got;
    return got;
}

int MemoryHost::Seek(DicFileRec* file, std::int32_t offset, std::uint32_t origin, std::uint32_t) {
    MemoryHost& host = Active();
    auto* open = static_cast<OpenFile*>(file->handle);
    if (open == nullptr || origin > 2 || host.Trip(Call::Seek))
        return 0;
    // Origins follow the C library: 0 start, 1 current position, 2 end. A target past the end is
    // accepted, and a later Read there returns 0.
    const std::int64_t base = origin == 0   ? 0
                              : origin == 1 ? open->position
                                            : static_cast<std::int64_t>(open->bytes->size());
    const std::int64_t target = base + offset;
    if (target < 0)
        return 0;
    open->position = target;
    return 1;
}

std::int32_t MemoryHost::Tell(DicFileRec* file) {
    auto* open = static_cast<OpenFile*>(file->handle);
    return open == nullptr ? -1 : static_cast<std::int32_t>(open->position);
}

void* MemoryHost::Malloc(std::uint32_t size, std::uint32_t site, std::uint32_t, std::uint32_t) {
    MemoryHost& host = Active();
    if (host.Trip(Call::Alloc))
        return nullptr;
    // A request for 0 bytes still gets a real block, so null means failure alone. The map keeps
    // the requested size, and LiveBytes adds 0 for it.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        return nullptr;
    host.m_blocks[block] = Block{size, site};
    ++host.m_siteCounts[site];
    return block;
}

void MemoryHost::Free(void* block, std::uint32_t) {
    if (block == nullptr)
        return;
    MemoryHost& host = Active();
    auto it = host.m_blocks.find(block);
    assert(it != host.m_blocks.end() && "freeing a block the host did not hand out");
    if (it == host.m_blocks.end())
        return;
    host.m_blocks.erase(it);
    std::free(block);
}

int MemoryHost::Rand() {
    std::uint32_t& state = Active().m_randomState;
    // Unsigned arithmetic wraps at 32 bits by design. From the starting state 12345 the first draw
    // is 21468; results lie in 0 to 32767.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace dictest
