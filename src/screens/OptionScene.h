// The option screen: initial lives, the low-magic beep, and the key configuration that binds the nine
// virtual keys one after another. Opened by a call from the title, left by a return.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/Input.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

class OptionScene : public Scene {
public:
    static constexpr uint32_t kDim = 0x90000000u;
    static constexpr uint32_t kHighlight = 0xff300020u;

    OptionScene();
    // Stores lives and beep and writes them to ./Custom.ini.
    ~OptionScene() override;
    OptionScene(const OptionScene&) = delete;
    OptionScene& operator=(const OptionScene&) = delete;

    void update() override;
    void draw() override;

    // Runs from 0xffffa1d8 at 23 down to the highlight at 0.
    uint32_t pulseColour() const { return pulse * 0x00090708u + kHighlight; }
    // The printable name of one input, into nameBuffer.
    const char* inputName(const InputCode& code);

    uint32_t mode = 0;   // 0 menu, 1 key configuration
    uint32_t cursor = 0; // 0 Life, 1 Beep, 2 KeyConfig, 3 Return to Title
    uint32_t life = 3;
    uint32_t beep = 1;
    uint32_t keyIndex = 0;
    uint32_t itemColours[4];
    uint32_t headingColour = kDim;
    uint32_t keyColours[VK_COUNT];
    uint32_t pulse = 0;
    bool waitRelease = false;
    uint32_t repeatLeft = 0, repeatRight = 0, repeatUp = 0, repeatDown = 0;
    std::vector<InputCode> captured;
    char nameBuffer[16] = {};
    KeyNameTable keyNames;
    smart_ptr<CTexture> background;

private:
    void updateKeyConfig(bool found, const InputCode& input);
    void updateMenu();
    void moveCursor(uint32_t to);
};
