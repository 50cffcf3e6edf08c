// The SAMI and SRT readers. SAMI is cut into SYNC blocks and each block into paragraphs, one
// cue per paragraph in the track of its class; entities, line breaks and font colours become
// text, "\n" and colour markup, and every other tag is dropped. SRT is read line by line: a
// timing line, then text lines up to an empty one. Caption files are outside input: every
// search is bounded by the text and every loop consumes it.
#include "caption_parser.h"

#include "caption_ctrl.h"
#include "caption_markup.h"

#include "device/string_helpers.h"
#include "skin/kit_strings.h"

#include <nemar/crt_wide.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr size_t kNotFound = std::u16string::npos;

// Case-insensitive search ("A".."Z" folded) of a lower-case word.
size_t Find(const std::u16string& text, std::u16string_view lowerWord, size_t start = 0) {
    int at = skin::FindTagNoCase(text, lowerWord, start, false);
    return at < 0 ? kNotFound : size_t(at);
}

void ReplaceAllNoCase(std::u16string& text, std::u16string_view lowerWord,
                      std::u16string_view replacement) {
    size_t at = Find(text, lowerWord);
    while (at != kNotFound) {
        text.replace(at, lowerWord.size(), replacement);
        at = Find(text, lowerWord, at + replacement.size());
    }
}

void RemoveChars(std::u16string& text, std::u16string_view chars) {
    std::u16string kept;
    kept.reserve(text.size());
    for (WCHAR c : text)
        if (chars.find(c) == std::u16string_view::npos)
            kept += c;
    text.swap(kept);
}

void ReplaceChar(std::u16string& text, WCHAR from, WCHAR to) {
    for (WCHAR& c : text)
        if (c == from)
            c = to;
}

// The device CRT's 64-bit conversion: leading blanks, a sign, digits up to the first other
// character; 0 when there are none.
long long ReadInt64(std::u16string_view digits) {
    return _wtoi64(std::u16string(digits).c_str());
}

// ---- SAMI ----

// Step 8: "&#<digits>;" becomes that UTF-16 code unit. A reference that does not read as a
// number from 1 to 0xFFFF is removed; larger numbers would not fit one code unit. The search
// goes on after the character put in, so a decoded "&" never starts another reference.
void DecodeNumericReferences(std::u16string& text) {
    size_t at = text.find(u"&#");
    while (at != kNotFound) {
        size_t semicolon = text.find(u';', at + 2);
        if (semicolon == kNotFound)
            return;
        std::uint32_t code = 0;
        size_t i = at + 2;
        for (; i < semicolon && text[i] >= u'0' && text[i] <= u'9' && code <= 0xFFFF; ++i)
            code = code * 10 + (text[i] - u'0');
        if (i == at + 2 || code == 0 || code > 0xFFFF) {
            text.erase(at, semicolon - at + 1);
        } else {
            text.replace(at, semicolon - at + 1, 1, WCHAR(code));
            ++at;
        }
        at = text.find(u"&#", at);
    }
}

// Step 9: each "<font ...>" becomes "[color#rrggbb]" when it names a colour the rule accepts,
// else it is removed. The colour must lie inside the tag: a "color" further on belongs to
// another tag, and taking it would swallow the caption text in between.
void ConvertFontColours(std::u16string& text) {
    size_t font = Find(text, u"<font");
    while (font != kNotFound) {
        size_t tagEnd = text.find(u'>', font);
        if (tagEnd == kNotFound) {
            text.clear();  // an unclosed tag empties the text, as the last step would
            return;
        }
        std::u16string markup;
        size_t color = Find(text, u"color", font + 5);
        size_t equals = color < tagEnd ? text.find(u'=', color) : kNotFound;
        if (equals < tagEnd) {
            size_t begin = text.find_first_not_of(u' ', equals + 1);
            size_t end = text.find(u' ', begin == kNotFound ? tagEnd : begin);
            std::u16string value = text.substr(equals + 1, std::min(end, tagEnd) - equals - 1);
            RemoveChars(value, u" \"");
            if (CaptionParser::LookupColor(value))
                markup = u"[color" + value + u"]";
        }
        text.replace(font, tagEnd - font + 1, markup);
        font = Find(text, u"<font", font + markup.size());
    }
}

// Step 11: every remaining tag goes; a "<" without a later ">" empties the text.
void RemoveTags(std::u16string& text) {
    std::u16string kept;
    kept.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'<') {
            kept += text[i++];
            continue;
        }
        size_t close = text.find(u'>', i);
        if (close == kNotFound) {
            text.clear();
            return;
        }
        i = close + 1;
    }
    text.swap(kept);
}

// The class of a paragraph: from "class" (searched from its third character), the text
// between the next "=" and the next ">", spaces removed; empty when any is missing.
std::u16string ParagraphClass(const std::u16string& paragraph) {
    size_t keyword = Find(paragraph, u"class", 2);
    if (keyword == kNotFound)
        return {};
    size_t equals = paragraph.find(u'=', keyword);
    size_t close = equals == kNotFound ? kNotFound : paragraph.find(u'>', equals);
    if (close == kNotFound)
        return {};
    std::u16string name = paragraph.substr(equals + 1, close - equals - 1);
    RemoveChars(name, u" ");
    return name;
}

// True when the paragraph, spaces removed, is its opening tag alone: a cue that clears.
bool OnlyOpeningTag(const std::u16string& paragraph) {
    std::u16string compact = paragraph;
    RemoveChars(compact, u" ");
    size_t close = compact.find(u'>', Find(compact, u"<p"));
    return close != kNotFound && close + 1 == compact.size();
}

std::u16string ParagraphText(std::u16string text) {
    ReplaceAllNoCase(text, u"&nbsp;", u" ");
    ReplaceAllNoCase(text, u"&nbsp", u" ");
    ReplaceChar(text, u'\t', u' ');
    RemoveChars(text, u"\r\n");
    if (OnlyOpeningTag(text))
        return {};
    ReplaceAllNoCase(text, u"&quot;", u"\"");
    ReplaceAllNoCase(text, u"&quot", u"\"");
    ReplaceAllNoCase(text, u"<br>", u"\n");
    DecodeNumericReferences(text);
    ConvertFontColours(text);
    ReplaceAllNoCase(text, u"</font>", kColorClose);
    RemoveTags(text);
    return text;
}

// One SYNC block (from "<sync" through the "<" that follows it). True when it had a usable
// start and at least one paragraph.
bool ParseSyncBlock(const std::u16string& block, CCaptionCtrl& control) {
    size_t start = Find(block, u"start");
    size_t equals = start == kNotFound ? kNotFound : block.find(u'=', start);
    size_t close = equals == kNotFound ? kNotFound : block.find(u'>', equals);
    if (close == kNotFound)
        return false;
    long long startMs = ReadInt64(std::u16string_view(block).substr(equals + 1, close - equals - 1));
    if (startMs < 0 || startMs >= kNoCueId)
        return false;

    bool any = false;
    const size_t last = block.size() - 1;  // the next block's "<" is not part of this one
    size_t paragraph = Find(block, u"<p", close);
    while (paragraph != kNotFound && paragraph < last) {
        size_t next = Find(block, u"<p", paragraph + 2);
        size_t end = next == kNotFound || next > last ? last : next;
        std::u16string text = block.substr(paragraph, end - paragraph);
        CaptionCue cue;
        cue.start = std::uint32_t(startMs);
        cue.text = ParagraphText(text);
        control.AddCue(control.FindOrAddTrack(ParagraphClass(text)), std::move(cue));
        any = true;
        paragraph = end == last ? kNotFound : next;
    }
    return any;
}

// ---- SRT ----

// "hh:mm:ss,fff" in ms; the seconds and the fraction are read apart ("05" is 5 s, ",5" half
// a second, ",123" 123 ms). Nothing for fewer than three fields or a negative time.
std::optional<std::uint32_t> ReadSrtTime(std::u16string_view part) {
    std::vector<std::u16string> fields;
    if (SplitString(part, u':', fields) < 3)
        return std::nullopt;
    const std::u16string& seconds = fields[2];
    size_t separator = seconds.find_first_of(u",.");
    long long ms = ReadInt64(std::u16string_view(seconds).substr(0, separator)) * 1000;
    if (separator != kNotFound) {
        int scale = 100;
        for (size_t i = separator + 1; i < seconds.size() && scale > 0; ++i, scale /= 10) {
            if (seconds[i] < u'0' || seconds[i] > u'9')
                break;
            ms += (seconds[i] - u'0') * scale;
        }
    }
    const long long hours = ReadInt64(fields[0]);
    const long long minutes = ReadInt64(fields[1]);
    // Bounds keep the arithmetic exact: 2^32 ms is under 50 days.
    constexpr long long kLimit = 1LL << 40;
    if (hours < 0 || minutes < 0 || ms < 0 || hours > kLimit || minutes > kLimit || ms > kLimit)
        return std::nullopt;
    long long total = (hours * 60 + minutes) * 60000 + ms;
    if (total >= kNoCueId)
        return std::nullopt;
    return std::uint32_t(total);
}

bool IsCueEnd(const std::u16string& line) {
    return line.empty() || line == u"\r";
}

}  // namespace

bool CaptionParser::Parse(const std::u16string& text, CCaptionCtrl& control) const {
    if (text.empty())
        return false;
    control.SetType(kCaptionTypeSami);
    if (Find(text, u"<sync") != kNotFound)
        return ParseSami(text, control);
    if (text.find(u"-->") != kNotFound) {
        control.SetType(kCaptionTypeSrt);
        return ParseSrt(text, control);
    }
    NKDbgPrintfW(u"Not supported Caption Type!!!\r\n");
    return false;
}

bool CaptionParser::ParseSami(const std::u16string& text, CCaptionCtrl& control) const {
    if (Find(text, u"<sami>") == kNotFound)
        return false;
    bool usable = false;
    size_t block = Find(text, u"<sync");
    while (block != kNotFound) {
        size_t next = Find(text, u"<sync", block + 5);
        size_t end = next != kNotFound ? next : Find(text, u"</body", block + 5);
        if (end == kNotFound)
            break;  // a last block without "</body" after it is dropped
        usable |= ParseSyncBlock(text.substr(block, end - block + 1), control);
        block = next;
    }
    return usable;
}

bool CaptionParser::ParseSrt(const std::u16string& text, CCaptionCtrl& control) const {
    std::vector<std::u16string> lines;
    if (SplitString(text, u'\n', lines) == 0)
        return false;
    int track = -1;
    size_t i = 0;
    while (i < lines.size()) {
        const std::u16string& line = lines[i++];
        size_t arrow = line.find(u"-->");
        if (arrow == kNotFound)
            continue;
        std::u16string startPart = line.substr(0, arrow);
        std::u16string endPart = line.substr(arrow + 3);
        RemoveChars(startPart, u"\t\r\n");
        RemoveChars(endPart, u"\t\r\n");
        auto start = ReadSrtTime(startPart);
        auto end = ReadSrtTime(endPart);
        if (!start || !end)
            continue;
        CaptionCue cue{*start, *end, {}};
        for (; i < lines.size() && !IsCueEnd(lines[i]); ++i) {
            std::u16string textLine = lines[i];
            ReplaceChar(textLine, u'\t', u' ');
            RemoveChars(textLine, u"\r\n");
            cue.text += textLine + u"\n";
        }
        if (track < 0)
            track = control.FindOrAddTrack(u"");
        control.AddCue(track, std::move(cue));
    }
    return true;
}

bool CaptionParser::LookupColor(std::u16string& value) {
    if (!value.empty() && value[0] == u'#')
        return value.size() == 7;
    if (value.find(u'#') != kNotFound)
        return false;
    std::u16string lower = value;
    for (WCHAR& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = WCHAR(c - u'A' + u'a');
    if (const WCHAR* hex = FindColorName(lower)) {
        value = hex;
        return true;
    }
    if (lower.size() != 6)
        return false;
    for (WCHAR c : lower)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    value = u"#" + lower;
    return true;
}
