// The dialogue event player: loads ./dat/ev%02d.ev, pages through it on SHOT, SUB-SHOT or BOMB and
// draws the portraits, the message window and its text over the play field.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/DG.h"

class CTexture;

class EventPlayer {
public:
    static constexpr uint32_t kIdle = 0;
    static constexpr uint32_t kRunning = 1;
    static constexpr uint32_t kSlidingOut = 2;

    struct Slot {
        uint8_t hasColour = 0;
        uint32_t colour = 0;
        float x = 0, y = 0;
        float targetX = 0, targetY = 0;
        uint32_t tint = 0, targetTint = 0;
        uint32_t shaking = 0;
        uint32_t portrait = 0;
        float frontX = 0, frontY = 0;
        float backX = 0, backY = 0;
        float hiddenX = 0, hiddenY = 0;
    };
    struct Message {
        uint32_t colour;
        std::string text;
    };

    EventPlayer();
    ~EventPlayer();
    EventPlayer(const EventPlayer&) = delete;
    EventPlayer& operator=(const EventPlayer&) = delete;

    // Starts event `number`; the stage unloads the previous one first.
    void load(uint16_t number);
    // Releases the portraits, the lines and the messages.
    void unload();
    // The message lines of the page (part of unload, and called by the stage script before a load).
    void clearText();
    // Once a frame with the frame input word.
    void update(const uint32_t* input);
    // Last in the frame, over everything.
    void draw();

    uint32_t frame = 0;
    uint32_t state = kIdle;
    int32_t slideCounter = 0;
    uint8_t keyLatch = 0;
    ScreenVertex windowQuads[66] = {};
    ScreenVertex portraitQuads[2][4] = {};
    uint32_t textColour = 0xffffffffu;
    Slot left, right;
    float windowY = 480.0f, windowTargetY = 480.0f;
    uint32_t speaker = 0;
    float textScale = 1.0f;
    std::vector<smart_ptr<CTexture>> portraits;
    smart_ptr<CTexture> windowTexture;
    std::vector<std::string> lines;
    size_t cursor = 0;
    std::vector<Message> messages;
    float portraitSize = 360.0f;
    uint32_t frontTint = 0xffffffffu;
    uint32_t backTint = 0xff9f9f9fu;

private:
    void interpretPage();
    void command(const std::string& line);
    void slotCommand(Slot& slot, bool isLeft, const std::string& line);
    void layoutWindow();
};
