// lyricsgen: writes a copy of an MP3 song that carries timed lyrics the player shows, with its
// title, artist and album.
//   lyricsgen SONG.mp3 LYRICS.lrc OUT.mp3 [--title T] [--artist A] [--album B]
#include "timed_lyrics.h"

#include <nemar/utf.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Returns false when the file cannot be opened, leaving *bytes as it was. An empty file gives true
// and an empty string.
bool ReadAll(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// The result becomes the exit code: 2 for a wrong command line, against 1 for a file that fails.
int Usage() {
    std::cerr << "usage: lyricsgen SONG.mp3 LYRICS.lrc OUT.mp3 [--title T] [--artist A] "
                 "[--album B]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The three paths make argc 4 and each option adds two, so 4, 6, 8 and 10 pass while 5 (an
    // option without its text) gets the usage.
    if (argc < 4 || (argc - 4) % 2 != 0)
        return Usage();
    tunora::lyricsgen::SongTags tags;
    // Options are checked before any file is opened. A repeated option overwrites the earlier one.
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        std::u16string* field = option == "--title"    ? &tags.title
                                : option == "--artist" ? &tags.artist
                                : option == "--album"  ? &tags.album
                                                       : nullptr;
        if (!field)
            return Usage();
        *field = nemar::Utf8ToUtf16(argv[i + 1]);
    }
    std::string song;
    std::string lyrics;
    if (!ReadAll(argv[1], &song) || !ReadAll(argv[2], &lyrics)) {
        std::cerr << "lyricsgen: cannot read " << (song.empty() ? argv[1] : argv[2]) << "\n";
        return 1;
    }
    const auto lines = tunora::lyricsgen::ParseTimedLyrics(lyrics);
    if (!lines) {
        std::cerr << "lyricsgen: " << argv[2] << " has no timed lines\n";
        return 1;
    }
    const auto bytes = tunora::lyricsgen::SongWithLyrics(
        {reinterpret_cast<const BYTE*>(song.data()), song.size()}, tags, *lines);
    // Opened only after the song is read and the lyrics parsed, so lyrics without a stamp leave an
    // existing output file untouched.
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The flush sends buffered bytes out so that a late write error shows here. A failed open ends
    // here too, because the stream stays in its failed state.
    if (!out.flush()) {
        std::cerr << "lyricsgen: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
