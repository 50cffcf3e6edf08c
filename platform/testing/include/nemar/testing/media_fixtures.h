// Media for tests (folder: platform/testing): tone files made by the ffmpeg command at
// test time, a reader for the WAV files the audio renderer writes, and a device root laid with
// the model registry and the platform's media library, in which graphs can be built.
#pragma once

#include <nemar/testing/com_test_root.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::testing {

// Writes a sine tone of the given frequency and length with ffmpeg; encoderArgs choose the
// codec ("-c:a libmp3lame -b:a 128k", ffmpeg's arguments parted by spaces), the extension of
// hostPath the container. False when ffmpeg fails (its messages go to stderr).
bool MakeTone(const std::string& hostPath, const std::string& encoderArgs, double seconds,
              double hz = 440.0, int channels = 2, int sampleRate = 44100);
// Any file ffmpeg makes: `ffmpeg -nostdin -v error -y arguments... hostPath` (inputs, maps,
// codecs, tags). False when ffmpeg fails (its messages go to stderr).
bool MakeWithFfmpeg(const std::vector<std::string>& arguments, const std::string& hostPath);

// One H.264 stream in MPEG-TS whose pictures change size: a second of ffmpeg's test picture
// at firstSize, then a second at secondSize ("WxH"), made as two TS files and joined. False
// when ffmpeg fails.
bool MakeSizeChangingVideo(const std::string& hostPath, const std::string& firstSize,
                           const std::string& secondSize);

struct WavContents {
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double Seconds() const;
    // The frequency of a steady tone on channel 0, from its rising zero crossings over the
    // middle of the file.
    double DominantHz() const;
    // Largest absolute sample of a channel.
    int Peak(int channel) const;
};

WavContents ReadWav(const std::string& hostPath);

// A device root whose registry is the K1 model's and whose \Windows holds libnemar_media.so
// (and any other DLL installed), with COM initialised. Media files go to \NAND\Media.
class MediaTestRoot {
public:
    MediaTestRoot();
    ~MediaTestRoot();
    MediaTestRoot(const MediaTestRoot&) = delete;
    MediaTestRoot& operator=(const MediaTestRoot&) = delete;
    void InstallDll(const std::string& hostFile, const std::string& deviceName) {
        m_root.InstallDll(hostFile, deviceName);
    }
    // Installs a filter DLL in \Windows and runs its DllRegisterServer, as a player's setup
    // does; false when it does not load or register. It stays loaded while the root lives.
    bool RegisterServer(const std::string& hostFile, const std::string& deviceName);
    const std::string& Path() const { return m_root.Path(); }
    std::string MediaHostPath(const std::string& name) const;
    static std::u16string MediaDevicePath(const std::string& name);

private:
    ComTestRoot m_root;
    std::vector<void*> m_servers;
};

}  // namespace nemar::testing
