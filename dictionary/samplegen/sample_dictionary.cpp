/*
 * Turns a built-in list of English words into a dictionary database and puts it, with a code-page
 * table, where the study player looks under a device root. WriteSampleDictionary drives it: the
 * word list becomes a database spec, the test fixtures' writers turn that into bytes, and a file
 * is written only if its path is free. Both paths are derived from the study player's own
 * constants, so they follow the player when those change. Nothing is kept between calls, and a
 * repeated run leaves existing files alone.
 */
#include "samplegen/sample_dictionary.h"

#include "study_host/dic_host_files.h"
#include "study_host/study_databases.h"
#include "test_fixtures/code_page_table_writer.h"

#include <nemar/testing/device_paths.h>
#include <nemar/utf.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace samplegen {
namespace {

// Used both as the id stored in the database and as the key for finding its file name, so it has
// to be the first id of some entry in kStudyDatabaseFiles.
constexpr std::uint16_t kEnglishDictionaryId = 0x0500;

struct SampleWord {
    const char16_t* headword;
    const char16_t* definition;
};

// Each row becomes one entry, in this order. The samplegen tests search for anchor, harbour and
// zebra and expect one match each, so those rows must stay and stay unique.
const SampleWord kSampleWords[] = {
    {u"anchor", u"a heavy hook dropped from a boat to hold it in place"},
    {u"apple", u"a round fruit with red, green or yellow skin"},
    {u"bicycle", u"a light vehicle with two wheels, moved by pedals"},
    {u"bridge", u"a way built over a river or road so people can cross it"},
    {u"candle", u"a stick of wax with a string inside that gives light as it burns"},
    {u"castle", u"a large strong building with thick walls, built long ago"},
    {u"cloud", u"a grey or white mass of small drops of water floating in the sky"},
    {u"desert", u"a large dry area of land where little rain falls"},
    {u"dolphin", u"a clever sea animal that swims in groups and breathes air"},
    {u"engine", u"a machine that turns fuel into movement"},
    {u"feather", u"one of the soft light parts that cover a bird's body"},
    {u"forest", u"a large area of land covered with trees"},
    {u"garden", u"a piece of land next to a house where flowers or vegetables grow"},
    {u"harbour", u"a sheltered area of water where boats can stay safely"},
    {u"island", u"a piece of land with water all around it"},
    {u"journey", u"a trip from one place to another, often a long one"},
    {u"kettle", u"a pot with a spout and a handle for boiling water"},
    {u"ladder", u"two long bars joined by short steps, used to climb up or down"},
    {u"lantern", u"a lamp in a case of glass that can be carried"},
    {u"library", u"a room or building where books are kept for people to read or borrow"},
    {u"market", u"a place where people meet to buy and sell things"},
    {u"mountain", u"a very high hill, often with snow at the top"},
    {u"music", u"sounds arranged in a pleasing way, sung or played"},
    {u"needle", u"a thin pointed piece of metal with a hole for thread, used for sewing"},
    {u"ocean", u"the great mass of salt water that covers most of the earth"},
    {u"orange", u"a round sweet fruit with a thick skin; also its colour"},
    {u"pencil", u"a thin stick of wood with grey or coloured material inside, for writing"},
    {u"planet", u"a large round body in space that moves around a star"},
    {u"quiet", u"making little or no noise"},
    {u"river", u"a large natural stream of water flowing to the sea"},
    {u"school", u"a place where children go to learn"},
    {u"shadow", u"a dark shape made where something blocks the light"},
    {u"sunrise", u"the time in the morning when the sun first appears"},
    {u"thunder", u"the loud noise that follows lightning in a storm"},
    {u"umbrella", u"a folding frame covered with cloth, held over the head in the rain"},
    {u"valley", u"low land between hills or mountains"},
    {u"village", u"a very small town in the country"},
    {u"window", u"an opening in a wall, filled with glass, that lets in light"},
    {u"winter", u"the coldest season of the year"},
    {u"yellow", u"the colour of lemons and of the sun at midday"},
    {u"zebra", u"an African wild horse with black and white stripes"},
};

// The study player's file for a dictionary id.
const WCHAR* DatabaseFileOf(std::uint16_t dictionaryId) {
    for (const StudyDatabaseFile& file : kStudyDatabaseFiles) {
        // Only a file's first id is compared; an id that appears later in a file's list does not
        // find it.
        if (file.dictionaryIds[0] == dictionaryId)
            return file.fileName;
    }
    // This means the constant above and the player's file list disagree, which is a programming
    // error and not a disk failure, hence logic_error.
    throw std::logic_error("the study player has no database file for this id");
}

// A device path ("\NAND\Program Files\...") as the host path it names under root.
std::filesystem::path UnderRoot(const std::filesystem::path& root, const WCHAR* devicePath) {
    // The device path goes to UTF-8 before joining, and its leading backslash does not make it
    // absolute on the host: "\NAND\Program Files" ends up as NAND/Program Files below root.
    return nemar::testing::JoinDevicePath(root.string(), nemar::Utf16ToUtf8(devicePath));
}

WriteResult WriteUnlessPresent(const std::filesystem::path& path,
                               const std::vector<std::uint8_t>& bytes) {
    // Only presence counts, not content: an empty or unrelated file at this path is kept too.
    if (std::filesystem::exists(path))
        return WriteResult::Kept;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes buffered bytes, so a disk that fills up at the last moment
    // is still noticed. A failed open ends in the same branch, because the stream stays in its
    // failed state through the write.
    out.close();
    if (!out) {
        // A partial file must not remain, or the next run would find it and report it as kept.
        std::filesystem::remove(path);
        throw std::runtime_error("cannot write " + path.string());
    }
    return WriteResult::Written;
}

}  // namespace

dictest::DatabaseSpec SampleDictionarySpec() {
    dictest::DatabaseSpec spec;
    spec.databaseId = kEnglishDictionaryId;
    // Charset 0 and compression 1 select the UTF-16LE text and LZMA-packed blocks that the header
    // describes.
    spec.charset = 0;
    spec.compression = 1;
    spec.sortByKey = true;
    spec.subTables.resize(1);
    for (const SampleWord& word : kSampleWords) {
        // The copy into a string is needed for the concatenation below, as two plain character
        // pointers cannot be added.
        const std::u16string headword = word.headword;
        // The body repeats the headword between %K and %M, then gives the definition on a new
        // line: "quiet" becomes "%Kquiet%M", a line break and "making little or no noise".
        spec.subTables[0].entries.push_back(
            {headword, u"%K" + headword + u"%M\n" + word.definition, 0});
    }
    return spec;
}

std::filesystem::path SampleDictionaryPath(const std::filesystem::path& root) {
    return UnderRoot(root, kStudyDatabaseFolder) /
           nemar::Utf16ToUtf8(DatabaseFileOf(kEnglishDictionaryId));
}

std::filesystem::path CodePageTablePath(const std::filesystem::path& root) {
    return UnderRoot(root, kCodePageTablePath);
}

// The database is handled before the table, since a braced list is evaluated left to right. If the
// table fails, the exception leaves the finished database in place and the next run keeps it. The
// bytes of both files are built even when the files turn out to be there already.
std::vector<WrittenFile> WriteSampleDictionary(const std::filesystem::path& root) {
    const std::filesystem::path database = SampleDictionaryPath(root);
    const std::filesystem::path table = CodePageTablePath(root);
    return {
        {database,
         WriteUnlessPresent(database, dictest::WriteDatabase(SampleDictionarySpec()).bytes)},
        {table, WriteUnlessPresent(table, dictest::WriteCodePageTableFile())},
    };
}

}  // namespace samplegen
