// Running ffmpeg for test media, and the temporary folder the files pass through.
#include "support/encoded_media.h"

#include <nemar/testing/temp_folder.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace tunora::testing {
namespace {

namespace fs = std::filesystem;

// One folder for the whole run: the tones are made once and kept in memory.
fs::path Temp() {
    // Created on the first call and shared by EncodeTone and WriteTempFile.
    static nemar::testing::TempFolder folder("tunora-tags");
    return folder.Path();
}

std::optional<Bytes> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Null means the file could not be opened; an empty file gives an empty vector instead.
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool HaveFfmpeg() {
    static const bool have = std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0;
    return have;
}

std::optional<Bytes> EncodeTone(double durationSec, const std::string& options,
                                const std::string& extension) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<Bytes>> made;
    // The duration enters the key with six decimals, as in "3.000000|...", so durations that
    // differ only beyond that share one encoding.
    std::string key = std::to_string(durationSec) + "|" + options + "|" + extension;
    // Held through the ffmpeg run, so two threads cannot encode the same key twice or take the
    // same file number from made.size().
    std::lock_guard lock(mutex);
    if (auto it = made.find(key); it != made.end())
        return it->second;

    fs::path out = Temp() / ("tone" + std::to_string(made.size()) + "." + extension);
    // The options go in unquoted so that the shell splits them into arguments.
    std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                          "sine=frequency=440:sample_rate=44100:duration=" +
                          std::to_string(durationSec) + " " + options + " '" + out.string() +
                          "' 2>&1";
    std::optional<Bytes> bytes;
    if (std::system(command.c_str()) == 0)
        bytes = ReadAll(out);
    fs::remove(out);
    // A failure is stored as null too, so the same request does not run ffmpeg again.
    made[key] = bytes;
    return bytes;
}

std::string WriteTempFile(const Bytes& bytes, const std::string& name) {
    fs::path path = Temp() / name;
    // An existing file of that name is replaced. The stream closes on return, so the caller finds
    // all bytes written.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

}  // namespace tunora::testing
