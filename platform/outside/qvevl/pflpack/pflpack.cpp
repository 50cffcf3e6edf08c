// pflpack: packs pictures into a QvEvl "PKFL" container, the "PFL" resource of a tool.
//
//   pflpack OUT.pfl FILE...
//
// A ".bmp" (the artwork tool's 24-bit, or 32-bit premultiplied alpha, pictures) becomes the
// entry "<name>.adb"; ".jpg" and ".adb" files go in as they are, under their own names. The
// entries keep the order of the arguments. Exit code 0 on success, 1 with a message on stderr.
#include "bmp_format.h"
#include "pfl_format.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pflpack: %s\n", message.c_str());
    return 1;
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Fail("usage: pflpack OUT.pfl FILE...");
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(path, bytes))
            return Fail("cannot read " + path.string());
        std::string extension = path.extension().string();
        if (extension == ".bmp") {
            auto picture = qvevl::DecodeBmp(bytes.data(), bytes.size(), true);
            if (!picture)
                return Fail(path.string() + " is not a 24- or 32-bit BMP");
            entries.emplace_back(path.stem().string() + ".adb", qvevl::EncodeAdb(*picture));
        } else if (extension == ".jpg" || extension == ".adb") {
            entries.emplace_back(path.filename().string(), std::move(bytes));
        } else {
            return Fail(path.string() + ": only .bmp, .jpg and .adb files are packed");
        }
    }
    auto container = qvevl::WritePfl(entries);
    if (!container)
        return Fail("a name is longer than 63 bytes, or there are too many files");
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(container->data()), std::streamsize(container->size()));
    if (!out)
        return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
