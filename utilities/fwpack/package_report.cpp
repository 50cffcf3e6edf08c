// The package report of fwpack print and verify.
#include "fwpack/package_report.h"

#include <nemar/utf.h>

#include <iomanip>
#include <sstream>
#include <ostream>
#include <string_view>

namespace {

// Turns a finished verification into readable lines without checking anything itself.
// PrintPackageReport walks the result from header to sections to verdict, using small helpers for
// fixed-width text, hexadecimal words and section type names. Text fields end at their first zero,
// or at the full field length when there is none, so a completely filled field is read no further
// than its end.
std::string FieldText(const WCHAR* field, std::size_t length) {
    std::u16string_view text(field, length);
    return nemar::Utf16ToUtf8(text.substr(0, text.find(u'\0')));
}

// A stream of its own keeps the hex and fill settings from sticking to the caller's output. 0x1A
// prints as 0x0000001A.
std::string Hex(DWORD value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

}  // namespace

const char* FirmwareSectionTypeName(DWORD type) {
    switch (type) {
        case kSectionDeleteList:
            return "delete list";
        case 1:
        case 4:
        case 5:
            return "unused";
        case kSectionBootLoader:
            return "boot loader";
        case kSectionKernel:
            return "kernel";
        case kSectionEtcZip:
            return "etc. zip";
        case kSectionAppZip:
            return "application zip";
        case kSectionEnd:
            return "end";
        default:
            return "unknown";
    }
}

void PrintPackageReport(const FirmwareVerification& v, std::ostream& out) {
    // Without a header its fields mean nothing, so these lines are skipped; the verdict is still
    // printed.
    if (v.headerRead) {
        const FirmwarePackageHeader& h = v.header;
        const FirmwareModel* model = FindFirmwareModel(h);
        out << "model     " << FieldText(h.modelName, std::size(h.modelName));
        if (model) {
            out << " (product id " << model->productIds[0];
            // A zero second id means the model has just one.
            if (model->productIds[1])
                out << " or " << model->productIds[1];
            out << ", file " << nemar::Utf16ToUtf8(model->packageFileName) << ")";
        } else {
            out << " (not a known model)";
        }
        out << "\nversion   " << FieldText(h.versionText, std::size(h.versionText)) << "\n";
        out << "payload   " << h.payloadLength << " bytes\n";
        out << "checksum  " << Hex(h.checksum);
        // Both verdicts imply that the checksum matched. Verdicts not named here say nothing about
        // the sum.
        if (v.verdict == FirmwareVerdict::kTrusted || v.verdict == FirmwareVerdict::kBadSections)
            out << " (payload sums to it)";
        else if (v.verdict == FirmwareVerdict::kBadChecksum)
            out << " (payload sums to " << Hex(v.payloadSum) << ")";
        out << "\nsections  word " << Hex(h.sectionWord) << ": ";
        // A count of 0 means there is no fixed number: the sections run until the end record.
        unsigned count = FirmwareSectionCount(h.sectionWord);
        if (count)
            out << count << " to run";
        else
            out << "up to the end record";
        out << (FirmwareSectionWordValid(h.sectionWord) ? ", version shown\n" : ", not allowed\n");
        out << "updater   " << h.updaterLength << " bytes at " << kFirmwareHeaderBytes << "\n";
    }
    for (std::size_t i = 0; i < v.sections.size(); ++i) {
        const FirmwareSection& s = v.sections[i];
        out << "section " << i + 1 << " type " << s.type << " " << FirmwareSectionTypeName(s.type)
            << ", " << s.length << " bytes at " << s.dataOffset << "\n";
    }
    out << "verdict   " << FirmwareVerdictText(v.verdict) << "\n";
}
