/*
 * Plays the ending: script text over cross-fading pictures, then credit pages, then a closing
 * title that waits for a key. advance walks the script lines and hands each to interpret, which
 * sets target opacities and colours; stepPictures moves the real opacities toward those targets,
 * and draw shows them. The phase is not stored but follows from current and page reaching the ends
 * of lines and roll. Text and credits share counter, which starts again from 0 at each change of
 * line or page.
 */
#include "screens/EndingScene.h"

#include <cstdio>
#include <cstring>

#include "core/Singleton.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "scene/SceneManager.h"
#include "screens/PlaySettings.h"
#include "screens/SceneId.h"

namespace {

constexpr uint32_t kKeys = InputBits::Shot | InputBits::SubShot | InputBits::Bomb | InputBits::Start;
constexpr const char* kDamaged = "*** error: edデータ破損 ***";

// Screen and texture rectangles of a piece: texture coordinates in 512ths.
struct Piece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};
// The first piece stretches a whole texture over the screen. The others are cut from a sheet at
// about their own size: 497 to 640 on screen and 369 to 512 in the texture are both 143 wide.
constexpr Piece kPieces[4] = {
    {-1, -1, 640, 480, 0, 0, 512, 512},
    {55, 89, 393, 480, 0, 121, 335, 512},
    {497, 205, 640, 480, 369, 237, 512, 512},
    {55, 292, 173, 401, 394, 0, 512, 108},
};
// Indices into both kPieces and quads, so the orders must agree. A pair is one place on screen
// drawn from two sheets: A and C from sheetFirst, B and D from sheetSecond.
enum { kFull = 0, kPairAB = 1, kPairCD = 2, kPieceE = 3 };

void buildQuad(ScreenVertex (&quad)[4], const Piece& p) {
    const float u0 = p.u0 / 512.0f, v0 = p.v0 / 512.0f, u1 = p.u1 / 512.0f, v1 = p.v1 / 512.0f;
    quad[0] = {p.x0, p.y0, 0.0f, 1.0f, 0xff000000u, u0, v0};
    quad[1] = {p.x0, p.y1, 0.0f, 1.0f, 0xff000000u, u0, v1};
    quad[2] = {p.x1, p.y0, 0.0f, 1.0f, 0xff000000u, u1, v0};
    quad[3] = {p.x1, p.y1, 0.0f, 1.0f, 0xff000000u, u1, v1};
}

// Black with the opacity as its alpha, the texture added on top.
void drawQuad(CDG* dg, ScreenVertex (&quad)[4], float opacity) {
    // The opacity must lie within 0 to 1, which the clamp in moveToward ensures; 0.5 gives an
    // alpha of 127.
    const uint32_t colour = static_cast<uint32_t>(opacity * 255.0f) << 24;
    for (ScreenVertex& v : quad) v.diffuse = colour;
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}

// Steps may pass the target and are clamped just at 0 and 1, so a value comes to rest on those two
// ends. The clamp also yields the exact 1.0f that stepPictures tests for, which repeated additions
// of 0.05f need not reach.
void moveToward(float& alpha, float target, float step) {
    if (alpha < target) alpha += step;
    else if (alpha > target) alpha -= step;
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
}

smart_ptr<CTexture> loadPicture(const char* name) { return smart_ptr<CTexture>(new CTexture(name, 1, 1, 1, 0, 0, 0), true); }

} // namespace

std::vector<std::string> EndingScene::readScript(const char* path) {
    std::vector<std::string> out;
    FILE* file = std::fopen(path, "rt");
    if (!file) {
        // The message becomes the single text line, and the ending still goes on to its credits.
        out.emplace_back(kDamaged);
        return out;
    }
    // A line is split into pieces of at most kLineLength bytes; one that fills its last piece exactly
    // leaves no empty piece behind.
    auto finish = [&out](std::string& line) {
        // The files come from a system whose text mode turns CR LF into LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty line is kept as an entry of its own and shows as a pause without text.
        if (line.empty()) out.emplace_back();
        for (size_t at = 0; at < line.size(); at += kLineLength) out.push_back(line.substr(at, kLineLength));
        line.clear();
    };
    std::string line;
    // An int, so that a byte of 0xff is not taken for EOF.
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') finish(line);
        else line.push_back(static_cast<char>(c));
    }
    // The last line counts even without a line feed at its end.
    if (!line.empty()) finish(line);
    std::fclose(file);
    return out;
}

EndingScene::EndingScene() {
    fade.fadeIn(60, 2);
    for (int q = 0; q < 4; ++q) buildQuad(quads[q], kPieces[q]);
    coverStart = loadPicture("./img/ed04.tex");
    base = loadPicture("./img/ed00.tex");
    sheetFirst = loadPicture("./img/ed01.tex");
    sheetSecond = loadPicture("./img/ed02.tex");
    coverFinal = loadPicture("./img/ed03.tex");
    lines = readScript("./dat/ed.dat");
    // advance increments before it interprets, so the first line is shown as it stands and is not
    // run as a command.
    current = 0;
    // Each inner list is one page, and an empty string leaves a blank row.
    roll = {
        {"- Produced by -", "Quillstar Workshop 2026"},
        {"- Program -", "The Engine Crew"},
        {"- Graphic/Story -", "The Painter's Brush"},
        {"- Sound/Music -", "The Synthesiser"},
        {"- Script -", "Stage Scripter", "Event Writer", "Ending Writer"},
        {"- SpecialThanks -", "The Quillstar Team", "", "all test players"},
        {"and of course, you"},
    };
    singleton<CSound>::get()->setBgmVolume(0);
    music = new CBgm(L"./bgm/bgm004.wav", nullptr);
    music->play();
}

EndingScene::~EndingScene() {
    if (music) {
        music->stop();
        delete music;
    }
}

// True tells advance that the line was a command and that it should go on to the next in the same
// frame; false leaves the line on show. An unknown command is therefore shown as text.
bool EndingScene::interpret(const std::string& line) {
    if (line == "@0") {
        // A block for players who continued: passed over, with its closing "@1", by one who did not.
        if (PlaySettings::noContinue) {
            size_t k = current + 1;
            while (k < lines.size() && lines[k] != "@1") ++k;
            current = k < lines.size() ? k : lines.size() - 1;
        }
        return true;
    }
    if (line == "@1") return true;
    if (line == "@e") {
        current = lines.size() - 1; // the advance steps past the end
        return true;
    }
    if (line == "@z0") {
        coverTarget = 0;
        return true;
    }
    if (line == "@z1") {
        // Switches the cover's picture at once, so the first cover should have cleared before; a
        // full clear at 0.005 a frame takes about 200 frames.
        finalCover = 1;
        coverTarget = 1;
        return true;
    }
    if (line == "@b1") {
        targetE = 1;
        return true;
    }
    if (line == "@m1") {
        targetA = 1;
        pairAB = 1;
        return true;
    }
    if (line == "@m0") {
        targetB = 1;
        pairAB = 0;
        return true;
    }
    if (line == "@f1") {
        targetC = 1;
        pairCD = 1;
        return true;
    }
    if (line == "@f0") {
        targetD = 1;
        pairCD = 0;
        return true;
    }
    if (line == "@f-") {
        // pairCD can keep its value, because stepPictures uses it to lower a target and not to
        // raise one.
        targetC = 0;
        targetD = 0;
        return true;
    }
    unsigned int value = 0;
    // "#80ff00" gives the opaque colour 0xff80ff00. A line with no hexadecimal digits after the
    // sign stays text.
    if (!line.empty() && line[0] == '#' && std::sscanf(line.c_str(), "#%x", &value) == 1) {
        textColour = value | 0xff000000u;
        return true;
    }
    return false;
}

void EndingScene::advance() {
    while (current < lines.size()) {
        ++current;
        if (current >= lines.size() || !interpret(lines[current])) return;
    }
}

void EndingScene::stepRoll(bool keyHeld) {
    const int steps = keyHeld ? 3 : 1;
    for (int s = 0; s < steps && page < roll.size(); ++s) {
        // update has already counted this frame, so just the extra steps of a held key count for
        // themselves.
        if (s > 0) ++counter;
        if (counter < 63) {
            rollAlpha += 0x04000000u;
        } else if (counter < 177) {
            rollAlpha = 0xff000000u;
        } else if (counter < 240) {
            // Steps 177 to 239 take 4 from the alpha 63 times, and 255 - 252 leaves 3, so it does
            // not wrap below 0.
            rollAlpha -= 0x04000000u;
        } else {
            counter = 0;
            rollAlpha = 0;
            ++page;
        }
    }
}

void EndingScene::stepPictures() {
    moveToward(alphaA, targetA, 0.05f);
    moveToward(alphaB, targetB, 0.05f);
    moveToward(alphaC, targetC, 0.05f);
    moveToward(alphaD, targetD, 0.05f);
    moveToward(alphaE, targetE, 0.05f);
    moveToward(coverAlpha, coverTarget, 0.005f);
    // The outgoing picture starts to fade once the incoming one is fully opaque, so the base does
    // not show through between them.
    if (pairAB == 1 && alphaA == 1.0f) targetB = 0;
    if (pairAB == 0 && alphaB == 1.0f) targetA = 0;
    if (pairCD == 1 && alphaC == 1.0f) targetD = 0;
    if (pairCD == 0 && alphaD == 1.0f) targetC = 0;
}

void EndingScene::update() {
    // Script, credits and pictures all stand still during a fade. Once the closing fade has run
    // out, leaving leads to the scene change below.
    if (fade.isRunning()) {
        fade.step();
        return;
    }
    if (leaving) {
        getSceneManager()->changeScene(SceneResult);
        return;
    }
    ++counter;
    const bool keyHeld = (singleton<CInput>::get()->getControler()->held & kKeys) != 0;
    if (current < lines.size()) {
        // A line stays for 201 frames, or for 31 while a key is held.
        if (counter > 200 || (counter > 30 && keyHeld)) {
            counter = 0;
            advance();
        }
    } else if (page < roll.size()) {
        stepRoll(keyHeld);
    } else {
        rollAlpha = 0;
        // Steps of 2 from 0 reach 254 after 127 frames and stop there, as one more would wrap the
        // alpha to 0. A key counts only from then on.
        if (endAlpha < 0xfe000000u) {
            endAlpha += 0x02000000u;
        } else if (keyHeld) {
            fade.fadeOut(60, 1);
            leaving = true;
        }
    }
    stepPictures();
}

void EndingScene::draw() {
    CDG* dg = singleton<CDG>::get();
    dg->device->setRenderState(host::rs::ZEnable, 0);
    dg->device->setRenderState(host::rs::ZWriteEnable, 0);
    dg->setViewport(0, 0, 640, 480, 200.0f);
    dg->setFVF(host::fvf::Screen);

    // A full cover hides everything drawn in this block.
    if (coverAlpha < 1.0f) {
        dg->setTexture(base);
        drawQuad(dg, quads[kFull], 1.0f);
        dg->setTexture(sheetFirst);
        if (alphaA > 0) drawQuad(dg, quads[kPairAB], alphaA);
        if (alphaC > 0) drawQuad(dg, quads[kPairCD], alphaC);
        if (alphaB > 0 || alphaD > 0 || alphaE > 0) {
            dg->setTexture(sheetSecond);
            if (alphaB > 0) drawQuad(dg, quads[kPairAB], alphaB);
            if (alphaD > 0) drawQuad(dg, quads[kPairCD], alphaD);
            if (alphaE > 0) drawQuad(dg, quads[kPieceE], alphaE);
        }
    }
    if (coverAlpha > 0) {
        dg->setTexture(finalCover ? coverFinal : coverStart);
        drawQuad(dg, quads[kFull], coverAlpha);
    }

    // The band under the story text: clear at its edges, darkest in the middle.
    dg->setTexture(static_cast<host::Texture*>(nullptr));
    // Under the final cover the band fades as the cover grows: at 0.5 its alpha is 48 instead of
    // 96.
    const uint32_t middle = (finalCover ? static_cast<uint32_t>((1.0f - coverAlpha) * 96.0f) : 0x60u) << 24;
    const float rows[4] = {370, 395, 405, 430};
    ScreenVertex band[8];
    for (int r = 0; r < 4; ++r) {
        const uint32_t colour = (r == 1 || r == 2) ? middle : 0u;
        band[2 * r] = {-1.0f, rows[r], 0.0f, 1.0f, colour, 0.0f, 0.0f};
        band[2 * r + 1] = {641.0f, rows[r], 0.0f, 1.0f, colour, 0.0f, 0.0f};
    }
    dg->device->drawPrimitiveUP(host::Primitive::TriangleStrip, 6, band, sizeof(ScreenVertex));

    CGlyphText* glyphs = singleton<CGlyphText>::get();
    if (current < lines.size()) {
        glyphs->scale = 1.2f;
        glyphs->setColor(textColour | 0x00ffffffu, textColour);
        glyphs->drawString(lines[current], 60, 390);
    } else if (page < roll.size()) {
        glyphs->scale = 1.5f;
        glyphs->setColor(rollAlpha | 0x00ffffffu);
        const std::vector<std::string>& shown = roll[page];
        const float top = (480.0f - 30.0f * static_cast<float>(shown.size())) * 0.5f;
        for (size_t k = 0; k < shown.size(); ++k) {
            // Centring counts 12 pixels a byte, so it suits single-byte text: "and of course, you"
            // has 18 bytes and starts at (640 - 216) / 2 = 212.
            const float x = (640.0f - 12.0f * static_cast<float>(shown[k].size())) * 0.5f;
            glyphs->drawString(shown[k], static_cast<int>(x), static_cast<int>(top + 30.0f * static_cast<float>(k)));
        }
    }
    if (endAlpha != 0) {
        glyphs->scale = 1.5f;
        glyphs->setColor(endAlpha | 0x00ffffffu, endAlpha | 0x00ffb0b0u);
        glyphs->drawString("ＴＨＥ  ＥＮＤ", 236, 223);
    }
    // The glyph object is shared, so its scale is put back for other users.
    glyphs->scale = 1.0f;
    // Drawn last so that the fade covers the text as well.
    fade.draw();
}
