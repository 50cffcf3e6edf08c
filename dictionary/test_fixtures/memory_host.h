// An in-memory host for the engine, used by the tests, the fuzz target and the benchmark: files
// are byte strings held by path, allocations are tracked per site, and every callback can be
// made to fail on its Nth call, so each failure path of the engine can be walked and checked
// for leaks and double closes. One MemoryHost is active at a time (the engine's callbacks are
// plain functions); constructing one makes it the active host.
#pragma once

#include "engine/dic_host_callbacks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dictest {

class MemoryHost {
public:
    MemoryHost();
    ~MemoryHost();
    MemoryHost(const MemoryHost&) = delete;
    MemoryHost& operator=(const MemoryHost&) = delete;

    // The callbacks over this host: trailer check on, checksum off, no code-page table (as
    // the study player passes them, less the table).
    DicHostCallbacks Callbacks() const;

    void AddFile(const std::u16string& path, std::vector<std::uint8_t> bytes);
    void RemoveFile(const std::u16string& path);

    // Faults: the Nth call (1-based, counted from now) of the kind fails, once or from then on.
    enum class Call { Alloc, Open, Read, Seek };
    void FailNth(Call call, std::uint64_t n, bool fromThenOn = false);
    void ClearFaults();
    // Whether a planned fault has fired since it was planned.
    bool FaultFired() const { return m_faultFired; }

    std::size_t LiveAllocations() const { return m_blocks.size(); }
    std::uint64_t LiveBytes() const;
    std::uint64_t AllocationsOfSite(std::uint32_t site) const;
    std::size_t OpenFiles() const { return m_openFiles; }
    std::uint64_t Opens() const { return m_opens; }
    std::uint64_t Closes() const { return m_closes; }
    // Closes of a record that was not open (double closes); always 0 for a sound engine.
    std::uint64_t BadCloses() const { return m_badCloses; }
    std::uint64_t Reads() const { return m_reads; }

private:
    struct OpenFile;
    struct Fault {
        std::uint64_t countdown = 0;  // 0: none planned
        bool sticky = false;
        bool active = false;
    };

    bool Trip(Call call);

    static int Open(const char16_t* path, DicFileRec* file, std::uint32_t write,
                    std::uint32_t zero);
    static int Close(DicFileRec* file);
    static std::uint32_t Read(DicFileRec* file, void* buffer, std::uint32_t count,
                              std::uint32_t zero);
    static int Seek(DicFileRec* file, std::int32_t offset, std::uint32_t origin,
                    std::uint32_t zero);
    static std::int32_t Tell(DicFileRec* file);
    static void* Malloc(std::uint32_t size, std::uint32_t site, std::uint32_t zero,
                        std::uint32_t site2);
    static void Free(void* block, std::uint32_t zero);
    static int Rand();

    std::map<std::u16string, std::shared_ptr<const std::vector<std::uint8_t>>> m_files;
    struct Block {
        std::uint32_t size;
        std::uint32_t site;
    };
    std::map<void*, Block> m_blocks;
    std::map<std::uint32_t, std::uint64_t> m_siteCounts;
    Fault m_faults[4];
    bool m_faultFired = false;
    std::size_t m_openFiles = 0;
    std::uint64_t m_opens = 0;
    std::uint64_t m_closes = 0;
    std::uint64_t m_badCloses = 0;
    std::uint64_t m_reads = 0;
    // Each host's random numbers start from the same seed, so a test's draws do not depend on
    // the tests that ran before it in the same process.
    std::uint32_t m_randomState = 12345;
    MemoryHost* m_previous = nullptr;
};

}  // namespace dictest
