// Code-page conversion for the platform's own use (the formatting calls' %S, fgetws, the
// registry's narrow calls): the same conversions MultiByteToWideChar and WideCharToMultiByte
// make, without their buffer protocol.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace nemar::kernel {

// Bytes of the code page (CP_ACP and CP_OEMCP resolved) to UTF-16; invalid bytes become the
// page's default character. Empty for a code page the platform cannot convert.
std::u16string MultiByteToWide(UINT codePage, std::string_view bytes);
// UTF-16 to the code page; characters the page lacks become its default character.
std::string WideToMultiByte(UINT codePage, std::u16string_view text);

inline std::u16string AnsiToWide(std::string_view bytes) {
    return MultiByteToWide(0, bytes);
}
inline std::string WideToAnsi(std::u16string_view text) {
    return WideToMultiByte(0, text);
}

}  // namespace nemar::kernel
