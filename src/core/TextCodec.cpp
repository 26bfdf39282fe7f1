/*
 * Converts text between CP932, UTF-8, UTF-32 and wchar_t by running each public function through
 * one iconv loop, which opens and closes its own descriptor per call. Input that cannot be
 * converted does not end a conversion: it is dropped, or becomes '?' in wideToCp932. An empty
 * result can therefore mean empty input, nothing convertible, or an encoding pair iconv does not
 * know.
 */
#include "core/TextCodec.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {
// Converts with iconv. What it cannot convert is skipped `unit` bytes at a time (one code unit of the
// source, so that a wide text stays aligned), each skip writing `replacement`.
std::string convert(const char* to, const char* from, const char* data, size_t size, size_t unit = 1,
                    const char* replacement = "") {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    std::vector<char> buffer(size * 4 + 16);
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    while (inLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer.data(), dst - buffer.data());
        if (r == static_cast<size_t>(-1)) {
            // A full buffer is no error: its contents are already in out, and the next pass
            // refills it from the start.
            if (errno == E2BIG) continue;
            // Malformed, unmappable or cut-off input lands here; the cap at inLeft keeps the
            // unsigned count from wrapping at the end.
            const size_t skip = inLeft < unit ? inLeft : unit;
            in += skip;
            inLeft -= skip;
            out += replacement;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

namespace textcodec {
std::string cp932ToUtf8(const std::string& text) { return convert("UTF-8", "CP932", text.data(), text.size()); }

std::u32string cp932ToUtf32(const std::string& text) {
    std::string bytes = convert("UTF-32LE", "CP932", text.data(), text.size());
    std::u32string out;
    // Joins four little-endian bytes into one code point: 42 30 00 00 gives U+3042.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        out.push_back(static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                            static_cast<unsigned char>(bytes[i + 2]) << 16 |
                                            static_cast<unsigned char>(bytes[i + 3]) << 24));
    }
    return out;
}

std::string utf8ToCp932(const std::string& text) { return convert("CP932", "UTF-8", text.data(), text.size()); }

std::string wideToCp932(const std::wstring& text) {
    // One '?' for each character the code page lacks.
    return convert("CP932", "WCHAR_T", reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                   sizeof(wchar_t), "?");
}
}
