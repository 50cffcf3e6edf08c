// The language libraries as the programs use them: loaded by path, GetString by name.
#include <windows.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

using GetStringFn = const char16_t* (*)(int);

// Owns one loaded library for the length of a test. A failed load or lookup leaves getString null,
// which the tests assert on before calling through it.
struct Library {
    explicit Library(const char* name) {
        std::string path = std::string(std::getenv("NEMAR_IMAGE_DIR")) +
                           "/Program Files/NemarApp/" + name;
        // RTLD_LOCAL keeps each library's symbols out of the global scope, so two libraries
        // exporting the same GetString can be open together, each reached through its own handle.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) getString = reinterpret_cast<GetStringFn>(dlsym(handle, "GetString"));
    }
    ~Library() {
        if (handle) dlclose(handle);
    }
    void* handle = nullptr;
    GetStringFn getString = nullptr;
};

TEST(LanguageLibraryTest, TextsByIdWithEnglishFallback) {
    Library english("NM_RSCENG.dll");
    Library korean("NM_RSCKOR.dll");
    ASSERT_NE(english.getString, nullptr) << dlerror();
    ASSERT_NE(korean.getString, nullptr) << dlerror();
    EXPECT_EQ(std::u16string(english.getString(0)), u"English");
    EXPECT_EQ(std::u16string(korean.getString(0)), u"\uD55C\uAD6D\uC5B4");
    // Id 239 gives the same text from both libraries, which is the English fallback this test is
    // named for.
    EXPECT_EQ(std::u16string(korean.getString(239)), std::u16string(english.getString(239)));
    ASSERT_NE(english.getString(99999), nullptr);
    EXPECT_EQ(std::u16string(english.getString(99999)), u"");
    EXPECT_EQ(dlsym(english.handle, "kStringTable"), nullptr);  // only GetString is exported
}

}  // namespace
