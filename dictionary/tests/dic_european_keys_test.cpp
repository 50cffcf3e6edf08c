// European key builders with their per-dictionary options (Spanish, German, Nordic, Turkish,
// Vietnamese, Greek, Cyrillic, d with stroke, sharp s) and their byte twins.
#include "engine/dic_european_keys.h"
#include "engine/dic_key_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WideKeyFn = char16_t* (*)(char16_t*, std::uint32_t, const char16_t*, std::uint32_t);

// Adapts a builder without an id to the common signature, so that it can sit in the same table.
// The builder is a template argument and not a captured value, which keeps the result a plain
// function pointer.
template <char16_t* (*Build)(char16_t*, std::uint32_t, const char16_t*)>
char16_t* NoId(char16_t* key, std::uint32_t capacity, const char16_t* text, std::uint32_t) {
    return Build(key, capacity, text);
}

// One table drives the 16-bit builders. The rows for one builder often repeat a text under
// different ids, so the difference between two expected keys shows what the id changes.
TEST(DicEuropeanKeysTest, WideBuilders) {
    struct Case {
        const char* builder;
        WideKeyFn build;
        // The id picks the options within a builder: for "Ñañ" 0x106 folds to "nan" while 0x107
        // keeps "ñañ". Builders wrapped in NoId ignore it and get 0.
        std::uint32_t id;
        // Under 0x107 a slash ends the key when "a" or "la" follows, so "él/la" gives "el", but
        // before "b" it is merely skipped and "x/b" gives "xb".
        const char16_t* text;
        const char16_t* expected;
    };
    // The first rows vary one text, "Ab & Cé(x)y,z". 0x108 drops '&' and the bracketed "x" and
    // stops at the comma: "abcey". 0x10A spells out "and" and skips the comma, so "z" is kept.
    // 0x10B keeps the "x" and stops at the comma, but a comma that comes before any bracket is
    // skipped.
    const Case kCases[] = {
        {"european", DicEuropeanKey, 0x108, u"Ab & Cé(x)y,z", u"abcey"},
        {"european", DicEuropeanKey, 0x10A, u"Ab & Cé(x)y,z", u"abandceyz"},
        {"european", DicEuropeanKey, 0x10B, u"Ab & Cé(x)y,z", u"abandcexy"},
        {"european", DicEuropeanKey, 0x10E, u"Ab & Cé(x)y,z", u"abandcexy"},
        {"european", DicEuropeanKey, 0x10C, u"Ab & Cé(x)y,z", u"abandcey"},
        {"european", DicEuropeanKey, 0x10D, u"x_y/z", u"x"},
        {"european", DicEuropeanKey, 0x10B, u"a,b@c", u"abac"},  // ',' before any '('
        {"european", DicEuropeanKey, 0x108, u"10°%U3?x", u"10ox"},
        {"european", DicEuropeanKey, 0x10C, u"Ça ŒUVRE", u"caoeuvre"},
        {"enye", DicEnyeKey, 0x106, u"Ñañ", u"nan"},
        {"enye", DicEnyeKey, 0x107, u"Ñañ", u"ñañ"},
        {"enye", DicEnyeKey, 0x107, u"él/la", u"el"},
        {"enye", DicEnyeKey, 0x107, u"x/a", u"x"},
        {"enye", DicEnyeKey, 0x107, u"x/b", u"xb"},
        {"enye", DicEnyeKey, 0x106, u"R&B", u"randb"},
        {"punct", DicPunctLatinKey, 0x800, u"AbÑñŒ é*", u"abnnoee"},
        {"punct", DicPunctLatinKey, 0x806, u"AbÑñŒ é*", u"abññoeé"},
        {"punct", DicPunctLatinKey, 0x800, u"(a)[b];c", u"abc"},
        {"turkish", NoId<DicTurkishKey>, 0, u"Iİ", u"ıi"},
        {"turkish", NoId<DicTurkishKey>, 0, u"ÇĞÖŞÜ é", u"çğöşüe"},
        {"nordic", DicNordicKey, 0x80C, u"ÄÅÆÖØ äåæöø é", u"äåæöøäåæöøe"},
        {"nordic", DicNordicKey, 0x810, u"Äxä", u"äxa"},
        {"nordic", DicNordicKey, 0x80C, u"Šal(x)", u"sal"},
        {"enyeLatin", DicEnyeLatinKey, 0x901, u"Ñoño Œ", u"ñoñooe"},
        {"enyeLatin", DicEnyeLatinKey, 0x900, u"Ñoño", u"nono"},
        {"dStroke", NoId<DicDStrokeKey>, 0, u"Đường Việt", u"đuongviet"},
        {"dStroke", NoId<DicDStrokeKey>, 0, u"a+b_c(d)e,f", u"abce"},
        {"foldedLatin", NoId<DicFoldedLatinKey>, 0, u"Đường-Việt x", u"duongvietx"},
        {"greek", NoId<DicGreekKey>, 0, u"Αβά Abé", u"αβαe"},
        {"greek", NoId<DicGreekKey>, 0, u"ΣΩ(ς),x", u"σως"},
        {"cyrillic", NoId<DicCyrillicKey>, 0, u"Ёлка-Палка (x)", u"ёлкапалка"},
        {"cyrillic", NoId<DicCyrillicKey>, 0, u"ҐA", u"ґa"},
        {"sharpS", NoId<DicSharpSKey>, 0, u"Straße Ñ", u"strasse\u00F1"},
        {"sharpS", NoId<DicSharpSKey>, 0, u"Ñβ\u212B\uFF86\u1C6C", u"ñssaipf"},
    };
    for (const Case& c : kCases) {
        // The hex flag makes a failure show the id as it is written in the table.
        SCOPED_TRACE(testing::Message() << c.builder << " 0x" << std::hex << c.id);
        char16_t key[kDicKeyUnits];
        // The comparison reads through the returned pointer, so a builder has to return the start
        // of a terminated key and not its end.
        EXPECT_EQ(std::u16string(c.build(key, kDicKeyUnits, c.text, c.id)),
                  std::u16string(c.expected));
    }
}

// Byte versions of the builders, fed single-byte text. The European rows for 0x108 and 0x10B
// expect the same keys as their 16-bit counterparts.
TEST(DicEuropeanKeysTest, ByteBuilders) {
    using ByteKeyFn = char* (*)(char*, std::uint32_t, const char*, std::uint32_t);
    struct Case {
        const char* builder;
        ByteKeyFn build;
        std::uint32_t id;
        const char* text;
        const char* expected;
    };
    // Captures nothing, so it converts to the table's function pointer type; it exists to swallow
    // the id that this builder does not take.
    auto english = [](char* k, std::uint32_t n, const char* t, std::uint32_t) {
        return DicEnglishByteKey(k, n, t);
    };
    auto latin1 = [](char* k, std::uint32_t n, const char* t, std::uint32_t) {
        return DicLatin1ByteKey(k, n, t);
    };
    // The English rows show three limits: "The " is dropped in this spelling but "THE " is not,
    // '&' becomes "and" only between other characters, and bracketed text goes with its brackets.
    // Some literals are split because a hex escape takes in as many hex digits as follow it:
    // "\xB0" and "C" written together would be one escape.
    const Case kCases[] = {
        {"english", english, 0, "THE cat", "thecat"},
        {"english", english, 0, "The cat", "cat"},
        {"english", english, 0, "&b", "&b"},
        {"english", english, 0, "a&", "a&"},
        {"english", english, 0, "a&b", "aandb"},
        {"english", english, 0, "it\x92s (x) [y] caf\xE9", "itscafe"},
        {"english", english, 0, "a%Ub", "ab"},  // without '?' the '%' and the 'U' go
        {"latin1", latin1, 0, "A, b.c\tx", "a,bc"},
        {"latin1", latin1, 0,
         "\xB0"
         "C%U5?",
         "oc"},
        {"enye", DicEnyeByteKey, 0x107,
         "\xD1"
         "a\xF1",
         "\xF1"
         "a\xF1"},
        {"enye", DicEnyeByteKey, 0x106,
         "\xD1"
         "a\xF1",
         "nan"},
        {"european", DicEuropeanByteKey, 0x108, "Ab & C\xE9(x)y,z", "abcey"},
        {"european", DicEuropeanByteKey, 0x10B, "Ab & C\xE9(x)y,z", "abandcexy"},
        {"european", DicEuropeanByteKey, 0x10C, "a@b|c\xB0", "a@b|co"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.text);
        char key[kDicKeyBytes];
        // Compares up to the terminator, so leftover bytes in the uninitialised buffer behind it
        // do not matter.
        EXPECT_STREQ(c.build(key, sizeof(key), c.text, c.id), c.expected);
    }
}

}  // namespace
