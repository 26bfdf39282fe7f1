// Conversions between the game's CP932 text and what Linux libraries want.
#pragma once
#include <string>

namespace textcodec {
std::string cp932ToUtf8(const std::string& text);
std::u32string cp932ToUtf32(const std::string& text);
std::string utf8ToCp932(const std::string& text);
std::string wideToCp932(const std::wstring& text);
// Length in bytes of the CP932 character that starts with this byte (1 or 2).
inline int cp932CharLength(unsigned char lead) {
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}
}
