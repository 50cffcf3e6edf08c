// The chip's memory-to-memory scaler as devicehost plays it. A program programs it through its
// register block (0xF0220000, a region of physical_regions.h that the program writes directly)
// and starts it with 3 then 2 at 0x44; the scaler turns the YUV 4:2:0 crop the registers name
// into the destination planes, and bit 0 of the word at 0x48 reads set while it is idle.
//
// devicehost does not see the register writes as they happen. It runs a started job before
// anything can look at the destination: when the display sub-system is told of a change and
// before an output shows the channel's planes (panel.h). The program's wait for the ready bit
// therefore never waits; what it would read afterwards is already scaled.
#pragma once

#include <cstdint>
#include <functional>

struct SwsContext;

namespace nemar::host {

inline constexpr std::uint32_t kScalerRegistersBase = 0xF0220000u;
inline constexpr std::uint32_t kScalerRegisterBytes = 0x50;
// Word offsets in the register block.
inline constexpr std::uint32_t kScalerStartOffset = 0x44;
inline constexpr std::uint32_t kScalerStatusOffset = 0x48;
inline constexpr std::uint32_t kScalerReady = 1;

// devicehost's writable view of [physical, physical + bytes), or null when no region a process
// holds covers it.
using PhysicalMemory = std::function<std::uint8_t*(std::uint32_t physical, std::uint32_t bytes)>;

class EmulatedScaler {
public:
    EmulatedScaler() = default;
    ~EmulatedScaler();
    EmulatedScaler(const EmulatedScaler&) = delete;
    EmulatedScaler& operator=(const EmulatedScaler&) = delete;

    // Runs the job of `registers` (kScalerRegisterBytes, in devicehost's view of the block) when
    // it was started, and leaves the scaler idle: the start word cleared and the ready bit set.
    // A job whose format is not 4:2:0, whose sizes are zero or odd or whose planes lie outside
    // the mapped memory scales nothing. True when a job was started.
    bool RunIfStarted(std::uint8_t* registers, const PhysicalMemory& memory);

private:
    SwsContext* m_context = nullptr;  // kept between jobs of the same sizes
};

}  // namespace nemar::host
