// Where leafread keeps its settings: HKLM NEMAR\CONFIG\Text Viewer, and the bookmark file.
#pragma once

#include <windows.h>

namespace leafread {

// Gives the registry key and its value names one spelling, shared by the code that stores a
// setting and the code that reads it back; a changed string here would leave the values already
// stored on a device unread.
inline constexpr WCHAR kViewerSettingsKey[] = u"NEMAR\\CONFIG\\Text Viewer";

// Can hold a directory as well as a file: CreateLists seeds it with \NAND\Media\Documents when it
// is absent.
inline constexpr WCHAR kCurrentFileValue[] = u"Current File Path";
inline constexpr WCHAR kCurrentDirValue[] = u"Current Dir Path";
inline constexpr WCHAR kOffsetValue[] = u"File Current Offset";
inline constexpr WCHAR kCurrentTabValue[] = u"Current Tab";
inline constexpr WCHAR kScrollTypeValue[] = u"Auto Scroll Type";
inline constexpr WCHAR kScrollSecondsValue[] = u"Auto Scroll Sec";
inline constexpr WCHAR kFontSizeValue[] = u"Text Font Size";
inline constexpr WCHAR kUnderlineValue[] = u"Underline";
inline constexpr WCHAR kNewLineValue[] = u"NewLine";
inline constexpr WCHAR kColourTableValue[] = u"Color Table No";
inline constexpr WCHAR kBackgroundColourValue[] = u"Text Background Color";
inline constexpr WCHAR kTextColourValue[] = u"Text Color";
inline constexpr WCHAR kUnderlineColourValue[] = u"Text UnderLine Color";

}  // namespace leafread
