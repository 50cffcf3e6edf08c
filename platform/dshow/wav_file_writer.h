// A WAV file being written: the RIFF header first with the sizes left open, PCM appended, and
// the sizes filled in when the writer closes, so the file is whole once it is closed.
#pragma once

#include <mmreg.h>

#include <cstdio>
#include <string>

namespace nemar::dshow {

class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) the host file. False when it cannot be written.
    bool Open(const std::string& hostPath, const WAVEFORMATEX& format);
    bool Write(const void* data, std::size_t bytes);
    // Fills in the sizes and closes; also done by the destructor.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

private:
    bool WriteHeader();

    std::FILE* m_file = nullptr;
    WAVEFORMATEX m_format{};
    std::uint64_t m_dataBytes = 0;
};

}  // namespace nemar::dshow
