// EmulatedScaler: reading a started job from the registers, checking its planes against the
// mapped memory and scaling them with libswscale (bilinear, as the chip's filter).
#include "devicehost/emulated_scaler.h"

#include <nemar/trace.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {
namespace {

// The source formats the scaler reads as 4:2:0 planes: 3 progressive, 4 one field of an
// interlaced frame (the program doubles the line offsets for it).
constexpr std::uint32_t kSourceFormats[] = {3, 4};
constexpr std::uint32_t kOutputYuv420 = 3;

using Words = std::array<std::uint32_t, kScalerRegisterBytes / 4>;

std::uint32_t Word(const Words& words, std::uint32_t offset) {
    return words[offset / 4];
}
int Low(std::uint32_t word) {
    return static_cast<int>(word & 0xFFFF);
}
int High(std::uint32_t word) {
    return static_cast<int>(word >> 16);
}

// Three planes of a 4:2:0 picture: addresses, the luma and chroma line offsets, the size.
struct Planes {
    std::array<std::uint32_t, 3> address;
    int lumaStride, chromaStride;
    int width, height;
};

struct Job {
    std::uint32_t format, outputFormat;
    Planes source, dest;
};

// Register map: 0x00-0x08 source Y, U, V; 0x0C crop width and height; 0x10 source line
// offsets (luma low, chroma high); 0x14 source format; 0x20-0x28 destination Y, U, V; 0x2C
// output width and height; 0x30 destination line offsets; 0x34 output format. The factors at
// 0x40 follow from the sizes and are not read.
Job ReadJob(const Words& w) {
    return Job{Word(w, 0x14),
               Word(w, 0x34),
               {{Word(w, 0x00), Word(w, 0x04), Word(w, 0x08)},
                Low(Word(w, 0x10)),
                High(Word(w, 0x10)),
                Low(Word(w, 0x0C)),
                High(Word(w, 0x0C))},
               {{Word(w, 0x20), Word(w, 0x24), Word(w, 0x28)},
                Low(Word(w, 0x30)),
                High(Word(w, 0x30)),
                Low(Word(w, 0x2C)),
                High(Word(w, 0x2C))}};
}

bool Usable(const Planes& p) {
    return p.width > 0 && p.height > 0 && p.width % 2 == 0 && p.height % 2 == 0 &&
           p.lumaStride >= p.width && p.chromaStride >= p.width / 2;
}

// devicehost's views of the three planes; false when one lies outside the mapped memory.
bool ViewPlanes(const Planes& p, const PhysicalMemory& memory, std::uint8_t* (&views)[3],
                int (&strides)[3]) {
    const int widths[] = {p.width, p.width / 2, p.width / 2};
    const int heights[] = {p.height, p.height / 2, p.height / 2};
    const int lineOffsets[] = {p.lumaStride, p.chromaStride, p.chromaStride};
    for (int i = 0; i < 3; ++i) {
        const auto bytes = static_cast<std::uint32_t>((heights[i] - 1) * lineOffsets[i] + widths[i]);
        views[i] = memory(p.address[static_cast<std::size_t>(i)], bytes);
        strides[i] = lineOffsets[i];
        if (!views[i])
            return false;
    }
    return true;
}

}  // namespace

EmulatedScaler::~EmulatedScaler() {
    sws_freeContext(m_context);
}

bool EmulatedScaler::RunIfStarted(std::uint8_t* registers, const PhysicalMemory& memory) {
    Words words;
    std::memcpy(words.data(), registers, sizeof words);
    if (Word(words, kScalerStartOffset) == 0)
        return false;
    const std::uint32_t busy = Word(words, kScalerStatusOffset) & ~kScalerReady;
    std::memcpy(registers + kScalerStatusOffset, &busy, sizeof busy);

    const Job job = ReadJob(words);
    std::uint8_t* source[3];
    std::uint8_t* dest[3];
    int sourceStrides[3], destStrides[3];
    const bool known = std::find(std::begin(kSourceFormats), std::end(kSourceFormats),
                                 job.format) != std::end(kSourceFormats) &&
                       job.outputFormat == kOutputYuv420;
    if (!known || !Usable(job.source) || !Usable(job.dest) ||
        !ViewPlanes(job.source, memory, source, sourceStrides) ||
        !ViewPlanes(job.dest, memory, dest, destStrides)) {
        NEMAR_WARN("scaler: job of format %u, %dx%d to %dx%d scales nothing", job.format,
                   job.source.width, job.source.height, job.dest.width, job.dest.height);
    } else {
        m_context = sws_getCachedContext(m_context, job.source.width, job.source.height,
                                         AV_PIX_FMT_YUV420P, job.dest.width, job.dest.height,
                                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                         nullptr);
        if (m_context)
            sws_scale(m_context, source, sourceStrides, 0, job.source.height, dest, destStrides);
    }

    const std::uint32_t idle = 0, ready = busy | kScalerReady;
    std::memcpy(registers + kScalerStartOffset, &idle, sizeof idle);
    std::memcpy(registers + kScalerStatusOffset, &ready, sizeof ready);
    return true;
}

}  // namespace nemar::host
