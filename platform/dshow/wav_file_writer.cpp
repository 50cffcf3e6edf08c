// WavFileWriter: the canonical 44-byte PCM WAV header (RIFF, fmt with 16 bytes, data), written
// little-endian field by field.
#include "wav_file_writer.h"

#include <cstdint>

namespace nemar::dshow {

namespace {

// A data chunk cannot pass 4 GiB minus the header; what comes later is not written.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// Shifting out the bytes gives little-endian order on any host: 0x1234 is stored as 34 12.
void Put16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Closing here fills in the sizes even when the owner never called Close.
WavFileWriter::~WavFileWriter() {
    Close();
}

bool WavFileWriter::Open(const std::string& hostPath, const WAVEFORMATEX& format) {
    Close();
    m_file = std::fopen(hostPath.c_str(), "wb");
    if (!m_file)
        return false;
    m_format = format;
    m_dataBytes = 0;
    return WriteHeader();
}

bool WavFileWriter::WriteHeader() {
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    // The RIFF size counts what follows its own field: 44 header bytes less the first 8, plus the
    // data. 1000 data bytes give 1036, and kMaxDataBytes keeps the sum within 32 bits.
    Put32(header + 4, std::uint32_t(36 + m_dataBytes));
    Put16(header + 20, WAVE_FORMAT_PCM);
    Put16(header + 22, m_format.nChannels);
    Put32(header + 24, m_format.nSamplesPerSec);
    Put32(header + 28, m_format.nAvgBytesPerSec);
    Put16(header + 32, m_format.nBlockAlign);
    Put16(header + 34, m_format.wBitsPerSample);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    Put32(header + 40, std::uint32_t(m_dataBytes));
    // The seek lets Close overwrite the header that Open wrote. In Open it leaves the position at
    // byte 44, where the samples begin.
    return std::fseek(m_file, 0, SEEK_SET) == 0 &&
           std::fwrite(header, 1, sizeof(header), m_file) == sizeof(header);
}

bool WavFileWriter::Write(const void* data, std::size_t bytes) {
    if (!m_file)
        return false;
    // m_dataBytes never passes the limit, so the subtraction cannot wrap. Once the limit is
    // reached, the length becomes 0 and the call still returns true.
    if (m_dataBytes + bytes > kMaxDataBytes)
        bytes = std::size_t(kMaxDataBytes - m_dataBytes);
    if (std::fwrite(data, 1, bytes, m_file) != bytes)
        return false;
    m_dataBytes += bytes;
    return true;
}

void WavFileWriter::Close() {
    if (!m_file)
        return;
    // Rewrites the header now that m_dataBytes is final; Open wrote it with a count of 0.
    WriteHeader();
    std::fclose(m_file);
    m_file = nullptr;
}

}  // namespace nemar::dshow
