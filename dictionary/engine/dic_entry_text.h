// Text taken out of an entry for callers other than the display: the plain text of the whole
// entry, and its example runs.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicEngine;

// Flag-word bit that keeps every symbol escape as written.
inline constexpr std::uint32_t kDicTextKeepEscapes = 32;

// Plain text of entry: the formatted entry walked under the display flag word flags (sections
// it hides go whole; %M becomes two line feeds; blanks before the first visible character and
// a line feed after a line feed go). Escapes of part-of-speech labels (codes 176 to 204 and
// 389) become their text unless flags has kDicTextKeepEscapes; convertAllEscapes turns every
// escape into its text. keepTags copies the shown tags. *size: in the output's bytes, out the
// bytes written. 0, 1201 (null output or size), or the loader's codes.
DicStatus DicGetEntryText(DicEngine* engine, std::uint32_t dictionaryId, std::uint32_t flags,
                          const DicResultEntry* entry, void* output, std::uint32_t* size,
                          int convertAllEscapes, int keepTags);

// The %W5 example runs of entry, each after the %T title run that came right before it, one
// per line (separated by a space with firstOnly, which stops after the first). raw keeps the
// runs' tags. *size: in the output's bytes, out the bytes written (0 when the entry has no
// example). 0, 1201 or the loader's codes.
DicStatus DicGetEntryExamples(DicEngine* engine, std::uint32_t dictionaryId,
                              const DicResultEntry* entry, void* output, std::uint32_t* size,
                              std::uint32_t unused, int raw, int firstOnly);
