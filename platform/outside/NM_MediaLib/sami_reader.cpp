// SAMI captions: the STYLE block names each caption class (".ENCC { Name: English; lang: en-US }"),
// and each <SYNC Start=ms> holds a <P Class=...> per class with the text shown from then on. A
// paragraph of only spaces (&nbsp;) ends the class's caption. Tags other than <br> are dropped.
#include "caption_readers.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace nemar::medialib {
namespace {

constexpr std::size_t kNone = std::u16string::npos;
constexpr int kMaxTimeDigits = 10;  // past ~115 days of milliseconds a start is not a time

char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether `what` (lower case ASCII) stands in text at `at`, ignoring case.
bool StartsWithNoCase(const std::u16string& text, std::size_t at, std::u16string_view what) {
    if (at > text.size() || text.size() - at < what.size())
        return false;
    for (std::size_t n = 0; n < what.size(); ++n)
        if (Lower(text[at + n]) != what[n])
            return false;
    return true;
}

// Finds `what` (lower case ASCII) in text from `from`, ignoring case.
std::size_t FindNoCase(const std::u16string& text, std::u16string_view what, std::size_t from) {
    if (what.empty())
        return kNone;
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (StartsWithNoCase(text, i, what))
            return i;
    return kNone;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

std::u16string Trim(const std::u16string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The value of attribute `name` (lower case) inside a tag's text, quotes removed; empty when
// absent.
std::u16string Attribute(const std::u16string& tag, std::u16string_view name) {
    std::size_t at = FindNoCase(tag, name, 0);
    while (at != kNone) {
        std::size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i < tag.size() && tag[i] == u'=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i]))
                ++i;
            const bool quoted = i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'');
            const char16_t quote = quoted ? tag[i] : 0;
            if (quoted)
                ++i;
            std::size_t end = i;
            while (end < tag.size() && (quoted ? tag[end] != quote : !IsSpace(tag[end]) && tag[end] != u'>'))
                ++end;
            return tag.substr(i, end - i);
        }
        at = FindNoCase(tag, name, at + 1);
    }
    return {};
}

std::int64_t ParseMs(const std::u16string& digits, bool* ok) {
    std::int64_t value = 0;
    int count = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9' || ++count > kMaxTimeDigits) {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    *ok = count > 0;
    return value;
}

struct Entity {
    std::u16string_view name;
    char16_t character;
};
constexpr Entity kEntities[] = {{u"&nbsp;", u' '}, {u"&amp;", u'&'}, {u"&lt;", u'<'},
                                {u"&gt;", u'>'},   {u"&quot;", u'"'}};

// A paragraph's text: <br> breaks the line, other tags and source line breaks go, entities
// become their characters.
std::u16string ParagraphText(const std::u16string& raw) {
    std::u16string text;
    for (std::size_t i = 0; i < raw.size();) {
        const char16_t c = raw[i];
        if (c == u'<') {
            const std::size_t close = raw.find(u'>', i);
            const std::size_t end = close == kNone ? raw.size() : close + 1;
            if (StartsWithNoCase(raw, i, u"<br"))
                text += u'\n';
            i = end;
            continue;
        }
        if (c == u'&') {
            const Entity* found = nullptr;
            for (const Entity& e : kEntities)
                if (StartsWithNoCase(raw, i, e.name))
                    found = &e;
            if (found) {
                text += found->character;
                i += found->name.size();
                continue;
            }
        }
        text += (c == u'\r' || c == u'\n') ? u' ' : c;
        ++i;
    }
    // Trim each line of the spaces the source's layout left around the breaks.
    std::u16string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == kNone)
            end = text.size();
        std::u16string line = Trim(text.substr(start, end - start));
        if (!out.empty() || !line.empty())
            out += (out.empty() ? u"" : u"\n") + line;
        start = end + 1;
    }
    return Trim(out);
}

// The classes the STYLE block defines, in order, with their languages' names.
std::vector<std::pair<std::u16string, std::u16string>> StyleClasses(const std::u16string& text) {
    std::vector<std::pair<std::u16string, std::u16string>> classes;
    const std::size_t style = FindNoCase(text, u"<style", 0);
    if (style == kNone)
        return classes;
    std::size_t end = FindNoCase(text, u"</style", style);
    if (end == kNone)
        end = text.size();
    for (std::size_t dot = text.find(u'.', style); dot != kNone && dot < end;
         dot = text.find(u'.', dot + 1)) {
        const std::size_t open = text.find(u'{', dot);
        const std::size_t close = open == kNone ? kNone : text.find(u'}', open);
        if (close == kNone || close > end)
            break;
        std::u16string name = Trim(text.substr(dot + 1, open - dot - 1));
        if (name.empty() || name.find_first_of(u" \t\r\n.;:") != kNone)
            continue;  // a selector that is not a class of its own, or a number's point
        const std::u16string body = text.substr(open + 1, close - open - 1);
        std::u16string language;
        for (std::u16string_view key : {std::u16string_view(u"name:"), std::u16string_view(u"lang:")}) {
            const std::size_t at = FindNoCase(body, key, 0);
            if (at == kNone || !language.empty())
                continue;
            const std::size_t stop = body.find(u';', at);
            language = Trim(body.substr(at + key.size(), (stop == kNone ? body.size() : stop) - at - key.size()));
        }
        classes.push_back({name, language});
        dot = close;
    }
    return classes;
}

bool SameClass(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

}  // namespace

std::vector<CaptionTrack> ReadSami(const std::string& bytes) {
    if (bytes.size() > kMaxCaptionFileBytes)
        return {};
    const std::u16string text = DecodeText(bytes);
    std::vector<std::pair<std::u16string, std::u16string>> classes = StyleClasses(text);
    std::vector<CaptionTrack> tracks;
    for (const auto& [name, language] : classes)
        tracks.push_back({language.empty() ? name : language, {}});

    auto trackOf = [&](const std::u16string& cls) -> CaptionTrack& {
        for (std::size_t i = 0; i < classes.size(); ++i)
            if (SameClass(classes[i].first, cls))
                return tracks[i];
        classes.push_back({cls, {}});
        tracks.push_back({cls.empty() ? std::u16string(kNoLanguage) : cls, {}});
        return tracks.back();
    };

    std::size_t sync = FindNoCase(text, u"<sync", 0);
    while (sync != kNone) {
        const std::size_t tagEnd = text.find(u'>', sync);
        if (tagEnd == kNone)
            break;
        const std::size_t next = FindNoCase(text, u"<sync", tagEnd);
        const std::size_t contentEnd = next == kNone ? text.size() : next;
        bool ok = false;
        const std::int64_t startMs = ParseMs(Attribute(text.substr(sync, tagEnd - sync), u"start"), &ok);
        if (ok) {
            std::size_t p = FindNoCase(text, u"<p", tagEnd);
            while (p != kNone && p < contentEnd) {
                const std::size_t pEnd = text.find(u'>', p);
                if (pEnd == kNone || pEnd >= contentEnd)
                    break;
                std::size_t following = FindNoCase(text, u"<p", pEnd);
                if (following == kNone || following > contentEnd)
                    following = contentEnd;
                CaptionTrack& track = trackOf(Attribute(text.substr(p, pEnd - p), u"class"));
                // The class's caption before this one ends here.
                if (!track.cues.empty() && track.cues.back().endMs < 0)
                    track.cues.back().endMs = startMs;
                std::u16string caption = ParagraphText(text.substr(pEnd + 1, following - pEnd - 1));
                if (!caption.empty())
                    track.cues.push_back({startMs, -1, std::move(caption)});
                p = following < contentEnd ? following : kNone;
            }
        }
        sync = next;
    }
    // Keep tracks that hold captions; a cue's times run forward within its track.
    std::vector<CaptionTrack> kept;
    for (CaptionTrack& track : tracks) {
        std::stable_sort(track.cues.begin(), track.cues.end(),
                         [](const Cue& a, const Cue& b) { return a.startMs < b.startMs; });
        if (!track.cues.empty())
            kept.push_back(std::move(track));
    }
    return kept;
}

}  // namespace nemar::medialib
