// A picture the painter knows by name: it paints onto a Cairo ARGB surface of its chosen size.
// Each picture family lives in its own file and registers itself with QS_PICTURE.
#pragma once
#include <cairo.h>
#include <functional>
#include <string>

namespace texpaint {

struct Picture {
    const char* name;
    int width;
    int height;
    std::function<void(cairo_t*)> paint;
};

void registerPicture(Picture picture);
const Picture* findPicture(const std::string& name);

// Writes the surface as .tex: u32 width, u32 height, then 0xAARRGGBB texels (straight alpha).
bool writeTex(cairo_surface_t* surface, const std::string& path);

struct Registrar {
    explicit Registrar(Picture p) { registerPicture(std::move(p)); }
};

} // namespace texpaint

#define QS_PICTURE_CAT2(a, b) a##b
#define QS_PICTURE_CAT(a, b) QS_PICTURE_CAT2(a, b)
#define QS_PICTURE(name, width, height, fn) \
    static ::texpaint::Registrar QS_PICTURE_CAT(registrar_, __LINE__)({name, width, height, fn})
