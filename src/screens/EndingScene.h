// The ending of the story game: pictures cross-fading under ./dat/ed.dat, one line of the epilogue at a
// time in a dark band, the staff roll, then "THE END" until a key, and on to the result screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SmartPtr.h"
#include "platform/DG.h"
#include "platform/Texture.h"
#include "scene/Scene.h"

class CBgm;

class EndingScene : public Scene {
public:
    // A longer line of the script is split into pieces of this many bytes.
    static constexpr size_t kLineLength = 255;

    EndingScene();
    ~EndingScene() override;
    EndingScene(const EndingScene&) = delete;
    EndingScene& operator=(const EndingScene&) = delete;

    void update() override;
    void draw() override;

    // The lines of a script file, their line ends removed; a file that cannot be opened is the single
    // line of the damaged-data message.
    static std::vector<std::string> readScript(const char* path);

    bool leaving = false;
    uint32_t counter = 0;
    // The full-screen quad, pictures A/B, C/D and E; strip order top-left, bottom-left, top-right,
    // bottom-right.
    ScreenVertex quads[4][4] = {};
    float alphaA = 1, alphaB = 0, targetA = 1, targetB = 0;
    float alphaC = 0, alphaD = 1, targetC = 0, targetD = 1;
    float alphaE = 0, targetE = 0;
    float coverAlpha = 1, coverTarget = 1;
    uint32_t pairAB = 1;
    uint32_t pairCD = 0;
    uint32_t finalCover = 0;
    std::vector<std::string> lines;
    size_t current = 0; // lines.size() once the script is over
    uint32_t textColour = 0xffffffffu;
    uint32_t endAlpha = 0;
    std::vector<std::vector<std::string>> roll;
    size_t page = 0; // roll.size() once the roll is over
    uint32_t rollAlpha = 0;
    smart_ptr<CTexture> coverStart; // ed04
    smart_ptr<CTexture> base;       // ed00
    smart_ptr<CTexture> sheetFirst; // ed01: A and C
    smart_ptr<CTexture> sheetSecond; // ed02: B, D and E
    smart_ptr<CTexture> coverFinal; // ed03
    CBgm* music = nullptr;

private:
    // Moves to the next text line, carrying out the commands on the way.
    void advance();
    // Carries out a command or colour line; false for a line of story text.
    bool interpret(const std::string& line);
    void stepRoll(bool keyHeld);
    void stepPictures();
};
