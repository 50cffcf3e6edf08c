// How a list item is decoded: the path (the item's alternative path when the list names one)
// and the decoder kind its flags select.
#pragma once

#include <nemar/list_provider.h>

namespace pictora {

inline constexpr DWORD kPictureFlag = 0x40000;

// 0 a picture file, 1 a raw camera file's preview, 3 an MPO stereo pair.
int DecoderKind(DWORD flags);
const WCHAR* DecodePath(const NMListItem& item);

}  // namespace pictora
