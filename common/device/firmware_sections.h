// The section records of a firmware package and the walk over them.
//
// A record is an 8-byte head {u32 length; u32 type} followed by `length` bytes of data. The
// first head lies right behind the updater program (offset 76 + updaterLength); each further
// head lies right behind what the writer of the record before it consumed: its data, except
// for the kernel image, which is written in whole 64 KiB pieces and so consumes its length
// taken up to the next multiple of 64 KiB. The walk stops after the number of sections in
// bits 0-7 of the section word (0: no limit) or at an end record.
//
// Where the walk is stricter than a plain reading of the records, and why:
// - Only a package that ends right behind the updater has no first head; a first head that is
//   there but cannot be read whole fails the walk instead of counting as an end record.
// - Records whose type is counted as done without being written (1, 4, 5, and types above 8)
//   still have their data skipped; reading the next head right behind their head would take
//   data bytes for a head.
// - A record whose data runs past the end of the file fails the walk before anything of it is
//   written.
// - The application zip is read in place by the zip reader, which finds the zip's directory from
//   the end of the file: its data must end the file and it must be the last section of the run.
// - A kernel record must hold its length in the file; the padding up to the next whole piece
//   may be cut short only where no head follows it (the section count ends the run there).
//   fwpack pads the kernel to whole pieces itself, so its record length is a whole number of
//   pieces and packages of either kind are walked alike.
#pragma once

#include "device/firmware_package.h"

#include <windows.h>

#include <cstdint>

class PackageSource;

enum FirmwareSectionType : DWORD {
    kSectionDeleteList = 0,  // file paths, one per line, each ended by CR LF
    kSectionBootLoader = 2,  // written to the disk device in 512-byte sectors
    kSectionKernel = 3,      // written to the disk device in 64 KiB pieces from sector 8
    kSectionEtcZip = 6,      // system files, extracted to the root going on after file errors
    kSectionAppZip = 7,      // application files, extracted to the root, stopping at an error
    kSectionEnd = 8,         // no data; ends the run
};

inline constexpr DWORD kFirmwareSectionHeadBytes = 8;
inline constexpr DWORD kKernelPieceBytes = 64 * 1024;

struct FirmwareSectionRecord {
    DWORD length;
    DWORD type;
};
static_assert(sizeof(FirmwareSectionRecord) == kFirmwareSectionHeadBytes);

// One section found by the walk: its head and where its data starts in the file.
struct FirmwareSection {
    DWORD type;
    DWORD length;
    std::uint64_t dataOffset;
};

// True for the types a run counts as done without reading their data.
bool FirmwareSectionIsSkipped(DWORD type);

// Walks the sections of a package whose header was read. Each call of Next gives one step.
class FirmwareSectionWalker {
public:
    enum class Step {
        kSection,  // *section holds the next section
        kEnd,      // the run is complete: count reached, end record, or no sections at all
        kFailed,   // a head cannot be read whole, a record runs past the end of the file,
                   // or an application zip does not end the file and the run
    };

    FirmwareSectionWalker(PackageSource& source, const FirmwarePackageHeader& header);

    Step Next(FirmwareSection* section);

    // Sections given so far.
    unsigned Count() const { return m_count; }

private:
    Step Finish(Step step);

    PackageSource& m_source;
    std::uint64_t m_size;
    unsigned m_limit;
    std::uint64_t m_nextHead;
    unsigned m_count = 0;
    bool m_finished = false;
    Step m_final = Step::kEnd;
};
