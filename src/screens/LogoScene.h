// The first screen: the maker logo from three bands of one texture, four seconds, then the title.
#pragma once
#include <cstdint>

#include "core/SmartPtr.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

class LogoScene : public Scene {
public:
    LogoScene();
    void update() override;
    void draw() override;

    smart_ptr<CTexture> texture;
    uint32_t frame = 0;
};
