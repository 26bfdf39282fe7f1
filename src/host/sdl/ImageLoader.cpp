/*
 * Loads a BMP file into an Image as tightly packed 32-bit ARGB pixels, whatever pixel layout the
 * file had.
 */
#include <SDL.h>
#include <cstring>

#include "host/Image.h"

namespace host {

bool loadImage(const char* path, Image& out) {
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (!loaded) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return false;
    bool ok = argb->w > 0 && argb->h > 0;
    if (ok) {
        out.width = static_cast<uint32_t>(argb->w);
        out.height = static_cast<uint32_t>(argb->h);
        out.argb.resize(size_t(out.width) * out.height);
        SDL_LockSurface(argb);
        // SDL may pad its rows, so the source steps by pitch bytes and the target by width pixels;
        // copying the surface in one block would skew the picture.
        for (uint32_t y = 0; y < out.height; ++y)
            std::memcpy(&out.argb[size_t(y) * out.width], static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch,
                        size_t(out.width) * 4);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return ok;
}

} // namespace host
