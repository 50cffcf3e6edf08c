// The full package check, step by step, stopping at the first step that fails.
#include "device/firmware_verify.h"

#include "device/package_source.h"

namespace {

FirmwareVerdict VerdictOfCheck(FirmwareCheckResult result) {
    switch (result) {
        case kFirmwareAccepted:
            return FirmwareVerdict::kTrusted;
        case kFirmwareIncorrect:
            return FirmwareVerdict::kIncorrect;
        default:
            // Whatever is neither accepted nor incorrect lands here, so an unexpected result
            // cannot turn into kTrusted.
            return FirmwareVerdict::kTooShort;
    }
}

}  // namespace

// The steps run in a fixed order and the first failure returns at once, so the header, sum and
// sections gathered so far stay in the result for the caller to report.
FirmwareVerification VerifyFirmwarePackage(PackageSource& source, DWORD productId) {
    FirmwareVerification v;
    FirmwareCheckResult check = CheckFirmwarePackage(source, productId, &v.header);
    // A package refused as incorrect still counts as having its header read.
    v.headerRead = check != kFirmwareTooShort;
    v.verdict = VerdictOfCheck(check);
    if (v.verdict != FirmwareVerdict::kTrusted)
        return v;

    if (!FirmwareSectionWordValid(v.header.sectionWord)) {
        v.verdict = FirmwareVerdict::kBadSectionWord;
        return v;
    }
    // Equal lengths pass: an updater program may fill the whole payload.
    if (v.header.updaterLength > v.header.payloadLength) {
        v.verdict = FirmwareVerdict::kBadUpdaterLength;
        return v;
    }

    std::optional<DWORD> sum = SumFirmwarePayload(source, v.header.payloadLength);
    // An empty sum means the payload could not be summed; it is reported as a bad checksum with
    // payloadSum 0.
    if (!sum || *sum != v.header.checksum) {
        v.payloadSum = sum.value_or(0);
        v.verdict = FirmwareVerdict::kBadChecksum;
        return v;
    }
    v.payloadSum = *sum;

    FirmwareSectionWalker walker(source, v.header);
    FirmwareSection section;
    FirmwareSectionWalker::Step step;
    // Sections read before a failure stay in the list, so a kBadSections result can still hold
    // some.
    while ((step = walker.Next(&section)) == FirmwareSectionWalker::Step::kSection)
        v.sections.push_back(section);
    if (step == FirmwareSectionWalker::Step::kFailed)
        v.verdict = FirmwareVerdict::kBadSections;
    return v;
}

const char* FirmwareVerdictText(FirmwareVerdict verdict) {
    switch (verdict) {
        case FirmwareVerdict::kTrusted:
            return "package is intact and fits the device";
        case FirmwareVerdict::kTooShort:
            return "file shorter than 77 bytes or header unreadable";
        case FirmwareVerdict::kIncorrect:
            return "length, model or product id do not fit";
        case FirmwareVerdict::kBadSectionWord:
            return "section word has bits 8-31 that are not allowed";
        case FirmwareVerdict::kBadUpdaterLength:
            return "updater program runs past the payload";
        case FirmwareVerdict::kBadChecksum:
            return "payload checksum differs";
        case FirmwareVerdict::kBadSections:
            return "section records are broken or misplaced";
    }
    // With no default case above, a compiler can warn when a new verdict lacks its text.
    return "unknown verdict";
}
