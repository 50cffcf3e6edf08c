// The walk over a package's section records.
#include "device/firmware_sections.h"

#include "device/package_source.h"

#include <array>
#include <cstring>

namespace {

// The bytes of the file a record's writer goes through: the kernel writer reads whole 64 KiB
// pieces, so a kernel of 65537 bytes takes two pieces and the next head follows the second.
std::uint64_t ConsumedBytes(const FirmwareSectionRecord& head) {
    if (head.type != kSectionKernel)
        return head.length;
    std::uint64_t pieces = (std::uint64_t{head.length} + kKernelPieceBytes - 1) / kKernelPieceBytes;
    return pieces * kKernelPieceBytes;
}

}  // namespace

bool FirmwareSectionIsSkipped(DWORD type) {
    switch (type) {
        case kSectionDeleteList:
        case kSectionBootLoader:
        case kSectionKernel:
        case kSectionEtcZip:
        case kSectionAppZip:
        case kSectionEnd:
            return false;
        default:
            return true;
    }
}

FirmwareSectionWalker::FirmwareSectionWalker(PackageSource& source,
                                             const FirmwarePackageHeader& header)
    : m_source(source),
      m_size(source.Size()),
      m_limit(FirmwareSectionCount(header.sectionWord)),
      m_nextHead(std::uint64_t{kFirmwareHeaderBytes} + header.updaterLength) {}

FirmwareSectionWalker::Step FirmwareSectionWalker::Finish(Step step) {
    m_finished = true;
    m_final = step;
    return step;
}

FirmwareSectionWalker::Step FirmwareSectionWalker::Next(FirmwareSection* section) {
    if (m_finished)
        return m_final;
    if (m_limit != 0 && m_count == m_limit)
        return Finish(Step::kEnd);

    // A package that ends right behind the updater has no sections: that is a complete run.
    // A first head that is there but cannot be read (a failed read, a few bytes only) fails:
    // taking it for an end record would finish the update, delete the settings and the
    // package, and write nothing.
    if (m_count == 0 && m_nextHead >= m_size)
        return Finish(Step::kEnd);
    // An application zip ends the file, so a run that wants a head after it fails here.
    std::array<BYTE, kFirmwareSectionHeadBytes> bytes;
    if (!m_source.ReadWhole(m_nextHead, bytes))
        return Finish(Step::kFailed);
    FirmwareSectionRecord head;
    std::memcpy(&head, bytes.data(), sizeof head);
    if (head.type == kSectionEnd)
        return Finish(Step::kEnd);

    std::uint64_t dataOffset = m_nextHead + kFirmwareSectionHeadBytes;
    std::uint64_t dataEnd = dataOffset + head.length;
    if (dataEnd > m_size)
        return Finish(Step::kFailed);
    if (head.type == kSectionAppZip && dataEnd != m_size)
        return Finish(Step::kFailed);

    *section = {head.type, head.length, dataOffset};
    m_nextHead = dataOffset + ConsumedBytes(head);
    ++m_count;
    return Step::kSection;
}
