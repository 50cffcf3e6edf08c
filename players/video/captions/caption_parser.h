// CaptionParser: turns the text of a SAMI (.smi, .sami) or SRT caption file into cues, one
// track per SAMI class (SRT: one unnamed track), and the colour rule of SAMI font tags. The
// text is outside input: nothing is read past its end, and every loop consumes text.
#pragma once

#include <windows.h>

#include <string>

class CCaptionCtrl;

class CaptionParser {
public:
    virtual ~CaptionParser() = default;

    // Recognises the format (SAMI when "<sync" occurs, else SRT when "-->" does) and adds the
    // cues to the control's tracks, setting its type. False for an empty text, an unknown
    // format and a SAMI text without "<sami>" or without a usable SYNC block; an SRT text
    // with at least one line succeeds even without a cue.
    bool Parse(const std::u16string& text, CCaptionCtrl& control) const;

    // A font tag's colour value (spaces and quotes already removed): "#" and six digits
    // unchanged, a colour name in any case, or six hexadecimal digits; on success value
    // becomes "#" and six hexadecimal digits.
    static bool LookupColor(std::u16string& value);

private:
    bool ParseSami(const std::u16string& text, CCaptionCtrl& control) const;
    bool ParseSrt(const std::u16string& text, CCaptionCtrl& control) const;
};
