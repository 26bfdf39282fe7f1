// texpaint NAME OUT.tex [OUT.png]
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "Picture.h"

namespace texpaint {
namespace {
// The map lives inside the function so that it is built on first use: registrars in other files
// run before main, in no fixed order between files, and may call this before a file-level map
// would exist.
std::map<std::string, Picture>& pictures() {
    static std::map<std::string, Picture> all;
    return all;
}
} // namespace

// A later picture of the same name replaces the earlier one.
void registerPicture(Picture picture) { pictures()[picture.name] = std::move(picture); }

// Null for an unknown name; otherwise the pointer stays good as more pictures register, since map
// nodes do not move.
const Picture* findPicture(const std::string& name) {
    auto it = pictures().find(name);
    return it == pictures().end() ? nullptr : &it->second;
}

bool writeTex(cairo_surface_t* surface, const std::string& path) {
    // Cairo may still hold pending drawing, so flush before reading the pixels directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> out;
    out.reserve(8 + static_cast<size_t>(w) * h * 4);
    auto put32 = [&](uint32_t v) {
        // Low byte first on any host, so a texel lies in the file as B, G, R, A.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    for (int y = 0; y < h; ++y) {
        // Rows step by stride, in bytes, which may exceed w * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo keeps premultiplied alpha; the game's texels are straight.
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Alpha 0 would divide by zero, and 255 needs no change.
            if (a != 0 && a != 255) {
                // Rounded to nearest: r 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
            }
            put32(a << 24 | r << 16 | g << 8 | b);
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing comes first so that it happens even after a short write; it can also report a failed
    // flush.
    return std::fclose(f) == 0 && ok;
}

} // namespace texpaint

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: texpaint NAME OUT.tex [OUT.png]\n");
        return 2;
    }
    const texpaint::Picture* picture = texpaint::findPicture(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "texpaint: no picture named %s\n", argv[1]);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height);
    cairo_t* cr = cairo_create(surface);
    picture->paint(cr);
    cairo_destroy(cr);
    bool ok = texpaint::writeTex(surface, argv[2]);
    if (ok && argc > 3) ok = cairo_surface_write_to_png(surface, argv[3]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "texpaint: cannot write %s\n", argv[2]);
    return ok ? 0 : 1;
}
