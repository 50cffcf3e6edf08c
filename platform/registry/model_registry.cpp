// The models' default registries and the locale values laid with them (see
// nemar/device_registry.h): the embedded base and model .reg texts, and one table of locales.
#include <nemar/device_registry.h>

#include "model_texts.h"
#include "reg_import.h"

#include <winerror.h>
#include <winreg.h>

#include <algorithm>
#include <cctype>
#include <new>

namespace nemar {

namespace {

using registry::RegOperation;

// What a locale sets: the ANSI code page (GetACP), the default language id, the language and
// sub-language the programs pick their string library by, and the factory font the shell
// restores (the face, height, width and weight it writes for that language at every start).
struct Locale {
    const char* name;
    // Kept as text because AddLocale stores it as a REG_SZ value; the same holds for languageId.
    const char16_t* codePage;
    // Four hex digits that must agree with the two numbers after it: the low ten bits are the
    // language and the bits above them the sub-language. 0412 splits into 0x12 = 18 and 1, as in
    // the Korean row.
    const char16_t* languageId;
    DWORD language;
    DWORD sublanguage;
    const char16_t* fontFace;
    DWORD fontHeight;
    DWORD fontWidth;
    DWORD fontWeight;
};
// KnownLocales reports the names in this order, and the row named by kDefaultLocale has to stay,
// since an empty locale name is looked up under it.
const Locale kLocales[] = {
    {"de", u"1252", u"0407", 7, 1, u"Tahoma", 14, 6, 400},
    {"en", u"1252", u"0409", 9, 1, u"Tahoma", 14, 6, 400},
    {"he", u"1255", u"040D", 13, 1, u"Tahoma", 14, 6, 400},
    {"ja", u"932", u"0411", 17, 1, u"ＭＳ ゴシック", 12, 0, 700},
    {"ko", u"949", u"0412", 18, 1, u"굴림", 12, 0, 700},
    {"ru", u"1251", u"0419", 25, 1, u"Tahoma", 14, 6, 400},
};

constexpr char kBaseName[] = "base";
constexpr char kDefaultLocale[] = "en";

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
// The casts keep bytes above 0x7F within the range tolower accepts.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a pointer into the embedded table, so two lookups that meet the same entry give equal
// pointers; ApplyModelRegistry relies on this.
const registry::EmbeddedRegText* FindText(std::string_view name) {
    for (std::size_t i = 0; i < registry::kEmbeddedRegTextCount; ++i) {
        if (EqualsNoCase(registry::kEmbeddedRegTexts[i].name, name))
            return &registry::kEmbeddedRegTexts[i];
    }
    return nullptr;
}

const Locale* FindLocale(std::string_view name) {
    // Only an empty name takes the default. An unknown name gives null, which the caller reports
    // as an invalid parameter.
    if (name.empty())
        name = kDefaultLocale;
    for (const Locale& locale : kLocales) {
        if (EqualsNoCase(locale.name, name))
            return &locale;
    }
    return nullptr;
}

// The values added after this go into this key, because operations are applied in order and a
// value belongs to the last key created.
void AddKey(std::vector<RegOperation>* ops, const char16_t* subKey) {
    RegOperation op;
    op.kind = RegOperation::Kind::CreateKey;
    op.root = HKEY_LOCAL_MACHINE;
    op.subKey = subKey;
    ops->push_back(std::move(op));
}

void AddString(std::vector<RegOperation>* ops, const char16_t* name, std::u16string text) {
    // The terminator is part of the stored data: "1252" becomes five UTF-16 units, 10 bytes.
    text.push_back(u'\0');
    RegOperation op;
    op.kind = RegOperation::Kind::SetValue;
    op.name = name;
    op.type = REG_SZ;
    op.data.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    ops->push_back(std::move(op));
}

void AddDword(std::vector<RegOperation>* ops, const char16_t* name, DWORD value) {
    RegOperation op;
    op.kind = RegOperation::Kind::SetValue;
    op.name = name;
    op.type = REG_DWORD;
    op.data.assign(reinterpret_cast<const char*>(&value), sizeof(value));
    ops->push_back(std::move(op));
}

// Each AddKey must stay ahead of the values that belong to it; moving a value past the next AddKey
// would store it under another key.
void AddLocale(std::vector<RegOperation>* ops, const Locale& locale) {
    AddKey(ops, u"System\\CurrentControlSet\\Control\\Nls\\CodePage");
    AddString(ops, u"ACP", locale.codePage);
    AddKey(ops, u"System\\CurrentControlSet\\Control\\Nls\\Language");
    AddString(ops, u"Default", locale.languageId);
    AddKey(ops, u"NEMAR\\CONFIG\\DISPLAY");
    AddDword(ops, u"language", locale.language);
    AddDword(ops, u"sublanguage", locale.sublanguage);
    AddKey(ops, u"NEMAR\\CONFIG\\FONT\\Reset");
    AddString(ops, u"FaceName", locale.fontFace);
    AddDword(ops, u"Height", locale.fontHeight);
    AddDword(ops, u"Width", locale.fontWidth);
    AddDword(ops, u"Weight", locale.fontWeight);
}

}  // namespace

std::vector<std::string> KnownModels() {
    std::vector<std::string> models;
    for (std::size_t i = 0; i < registry::kEmbeddedRegTextCount; ++i) {
        // The base text is shared by the models and is not one itself, so it is left out of the
        // list.
        if (std::string_view(registry::kEmbeddedRegTexts[i].name) != kBaseName)
            models.emplace_back(registry::kEmbeddedRegTexts[i].name);
    }
    // Sorting makes the result independent of the order in which the texts were embedded.
    std::sort(models.begin(), models.end());
    return models;
}

std::vector<std::string> KnownLocales() {
    std::vector<std::string> locales;
    for (const Locale& locale : kLocales)
        locales.emplace_back(locale.name);
    return locales;
}

namespace {

// The base text, the model's text and the locale's values as one list of operations, applied
// in one transaction.
DWORD ApplyModelRegistry(std::string_view model, std::string_view locale,
                         registry::ApplyMode mode) noexcept {
    try {
        const registry::EmbeddedRegText* base = FindText(kBaseName);
        const registry::EmbeddedRegText* modelText = FindText(model);
        const Locale* localeEntry = FindLocale(locale);
        // The pointer comparison refuses "base" as a model in whatever case it was written, since
        // FindText ignores case. All names are checked before anything is parsed or stored.
        if (!base || !modelText || modelText == base || !localeEntry)
            return ERROR_INVALID_PARAMETER;
        std::vector<RegOperation> ops;
        // The order matters under Replace: where both texts set the same value, the model's comes
        // later and wins, and the locale's values added after the loop win over both.
        for (const registry::EmbeddedRegText* text : {base, modelText}) {
            // A parse error ends the work while the store is still untouched.
            if (DWORD error = registry::ParseRegText(text->Text(), &ops, nullptr))
                return error;
        }
        AddLocale(&ops, *localeEntry);
        return registry::ApplyRegOperations(ops, mode);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace

// Overwrites the values that the texts and the locale name. Stored values they do not mention
// stay, unless a text deletes them.
DWORD ImportModelRegistry(std::string_view model, std::string_view locale) noexcept {
    return ApplyModelRegistry(model, locale, registry::ApplyMode::Replace);
}

// A value stored earlier keeps its data even when `locale` now names a different language, so this
// call does not switch the language of a store already laid.
DWORD AddMissingModelRegistry(std::string_view model, std::string_view locale) noexcept {
    return ApplyModelRegistry(model, locale, registry::ApplyMode::KeepStored);
}

}  // namespace nemar
