// The dialogue event player: the event file's commands, paging, the slide-out, and the drawing of
// portraits, message window and text.
#include "stage/event/EventPlayer.h"

#include <cstdio>
#include <cstring>

#include "core/Exception.h"
#include "core/Singleton.h"
#include "platform/GlyphText.h"
#include "platform/Texture.h"

namespace {
constexpr uint32_t kAdvanceKeys = 0x70; // SHOT, SUB-SHOT, BOMB
constexpr uint32_t kTintStep = 0x040404;
constexpr uint32_t kWindowColour = 0xc0000000u;
// A line is read in pieces of at most this many characters.
constexpr size_t kLineLength = 255;
// An event file is a page of dialogue, not a book: more is a damaged file.
constexpr size_t kMaxLines = 1u << 16;

bool startsWith(const std::string& s, size_t at, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return s.size() >= at + n && s.compare(at, n, prefix) == 0;
}

// The texture of a picture file, or an empty pointer while there is no device to load it on.
smart_ptr<CTexture> loadPicture(const char* name) {
    if (!singleton<CDG>::exists()) return smart_ptr<CTexture>();
    return smart_ptr<CTexture>(new CTexture(name, 1, 1, 1, 0, 0, 0));
}

// Covers a tenth of the remaining way per call, so it nears the target ever more slowly: from 480
// towards 350 the first steps give 467 and 455.3.
void ease(float& current, float target) { current += (target - current) * 0.1f; }

// Moves the packed colour as one number, so tint and target must differ by a multiple of 0x040404
// to meet; 0x404040 apart takes 16 calls.
void stepTint(uint32_t& tint, uint32_t target) {
    if (tint < target) tint += kTintStep;
    else if (tint > target) tint -= kTintStep;
}

void setVertex(ScreenVertex& v, float x, float y, uint32_t colour, float u, float tv) {
    v.x = x;
    v.y = y;
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.diffuse = colour;
    v.u = u;
    v.v = tv;
}

// Two triangles: top-left, top-right, bottom-left, then top-right, bottom-right, bottom-left.
void setQuad(ScreenVertex* q, float x0, float y0, float x1, float y1, uint32_t colour, const float uv[8]) {
    // uv holds u, v pairs for top-left, top-right, bottom-left and bottom-right. Corners 1 and 2
    // are swapped against the quad namespace's order, so its helpers do not fit these quads.
    setVertex(q[0], x0, y0, colour, uv[0], uv[1]);
    setVertex(q[1], x1, y0, colour, uv[2], uv[3]);
    setVertex(q[2], x0, y1, colour, uv[4], uv[5]);
    q[3] = q[1];
    setVertex(q[4], x1, y1, colour, uv[6], uv[7]);
    q[5] = q[2];
}
} // namespace

// Without a device the texture stays empty, and draw tries again.
EventPlayer::EventPlayer() { windowTexture = loadPicture("./img/t06.tex"); }

EventPlayer::~EventPlayer() = default;

// Resets the layout, reads the whole file and interprets its first page. Call it once the previous
// event is unloaded: unload empties portraits, this does not, and the set commands index that
// array from its start. A file that will not open or has too many lines throws and leaves the
// player idle, so update and draw do nothing.
void EventPlayer::load(uint16_t number) {
    frame = 0;
    state = kRunning;
    const float s = portraitSize;
    left = Slot();
    left.frontX = 0.0f, left.frontY = 480.0f - s;
    left.backX = -32.0f, left.backY = 480.0f - s + 32.0f;
    left.hiddenX = -s - 32.0f, left.hiddenY = 0.0f;
    // Both portraits wait just below the 480-pixel screen until a command gives them a target; the
    // window starts rising at once.
    left.x = left.targetX = 0.0f;
    left.y = left.targetY = 480.0f;
    right = Slot();
    right.frontX = 640.0f - s, right.frontY = 480.0f - s;
    right.backX = 640.0f - s + 32.0f, right.backY = 480.0f - s + 32.0f;
    right.hiddenX = 672.0f, right.hiddenY = 0.0f;
    right.x = right.targetX = 640.0f - s;
    right.y = right.targetY = 480.0f;
    left.tint = left.targetTint = right.tint = right.targetTint = backTint;
    windowY = 480.0f;
    windowTargetY = 350.0f;
    textColour = 0xffffffffu;
    textScale = 1.0f;
    speaker = 0;

    char name[32];
    std::snprintf(name, sizeof name, "./dat/ev%02d.ev", number);
    FILE* file = std::fopen(name, "rt");
    if (!file) {
        state = kIdle;
        throw VKT::CExceptionCode(std::string("cannot open event file : ") + name);
    }
    lines.clear();
    char buffer[kLineLength + 1];
    bool tooLong = false;
    // A longer line is split, 300 characters giving entries of 255 and 45, and each entry is then
    // judged on its own as command or text.
    while (std::fgets(buffer, sizeof buffer, file)) {
        std::string line;
        for (const char* p = buffer; *p; ++p)
            if (*p != '\n') line.push_back(*p);
        // Text mode of the files' home system: a line ends in CR LF, which counts as one character
        // towards the limit, so a CR that filled the piece is the end of its line when LF follows.
        bool ended = std::strchr(buffer, '\n') != nullptr;
        // For 254 characters plus CR LF, fgets stops after the CR; left unread, the LF would come
        // back as an extra empty line.
        if (!ended && !line.empty() && line.back() == '\r') {
            const int c = std::fgetc(file);
            if (c == '\n') ended = true;
            else if (c != EOF) std::ungetc(c, file);
        }
        if (ended && !line.empty() && line.back() == '\r') line.pop_back();
        if (lines.size() >= kMaxLines) {
            tooLong = true;
            break;
        }
        lines.push_back(std::move(line));
    }
    std::fclose(file);
    if (tooLong) {
        state = kIdle;
        lines.clear();
        throw VKT::CExceptionCode("fatal error : bad event script");
    }
    // A key still held from play must be released before it can turn the first page.
    keyLatch = 1;
    cursor = 0;
    messages.clear();
    interpretPage();
}

void EventPlayer::unload() {
    portraits.clear();
    lines.clear();
    cursor = lines.size();
    clearText();
}

void EventPlayer::clearText() { messages.clear(); }

// Runs commands and collects text from cursor up to the next #wait or the end of the file.
// Stepping past #wait makes the next call start on the following page, and cursor equal to
// lines.size() tells update that no page is left. It appends to messages, so callers clear them
// first.
void EventPlayer::interpretPage() {
    try {
        while (cursor < lines.size()) {
            const std::string& line = lines[cursor];
            if (startsWith(line, 0, "#wait")) {
                ++cursor;
                return;
            }
            // Text keeps the colour current at this point; a colour command further down affects
            // the lines after it.
            if (!line.empty() && line[0] == '#') command(line);
            else messages.push_back(Message{textColour, line});
            ++cursor;
        }
    } catch (const VKT::CExceptionCode&) {
        // Exceptions of this type keep their own message; others are reported as a bad script.
        throw;
    } catch (...) {
        throw VKT::CExceptionCode("fatal error : bad event script");
    }
}

// Commands match by prefix, and unknown ones are ignored.
void EventPlayer::command(const std::string& line) {
    if (startsWith(line, 0, "#load")) {
        int number = 0;
        std::sscanf(line.c_str(), "#load%d", &number);
        char name[32];
        std::snprintf(name, sizeof name, "./img/tc%02d.tex", number);
        // Pictures are indexed by order of loading, not by file number: after #load12 and #load03,
        // #l.set1 picks tc03. An empty pointer is stored too, which keeps later indices right.
        portraits.push_back(loadPicture(name));
    } else if (startsWith(line, 0, "#font.")) {
        if (startsWith(line, 6, "color")) {
            unsigned int value = 0;
            if (std::sscanf(line.c_str(), "#font.color%x", &value) == 1) textColour = value | 0xff000000u;
        } else if (startsWith(line, 6, "large")) {
            // The scale is read at drawing time, so the last size command of a page applies to all
            // its lines.
            textScale = 2.0f;
        } else if (startsWith(line, 6, "small")) {
            textScale = 1.0f;
        }
    } else if (startsWith(line, 0, "#notalk")) {
        speaker = 0;
    } else if (startsWith(line, 0, "#l.")) {
        slotCommand(left, true, line);
    } else if (startsWith(line, 0, "#r.")) {
        slotCommand(right, false, line);
    }
}

// Sets targets and flags; update does the moving. sub skips the three characters "#l." or "#r.",
// so both sides share the same patterns.
void EventPlayer::slotCommand(Slot& slot, bool isLeft, const std::string& line) {
    const char* sub = line.c_str() + 3;
    if (startsWith(line, 3, "set")) {
        int index = 0;
        if (std::sscanf(sub, "set%d", &index) == 1) slot.portrait = static_cast<uint32_t>(index);
    } else if (startsWith(line, 3, "front")) {
        slot.targetX = slot.frontX;
        slot.targetY = slot.frontY;
        slot.targetTint = frontTint;
        slot.shaking = 0;
    } else if (startsWith(line, 3, "back")) {
        slot.targetX = slot.backX;
        slot.targetY = slot.backY;
        slot.targetTint = backTint;
        slot.shaking = 0;
    } else if (startsWith(line, 3, "hide")) {
        slot.targetX = slot.hiddenX;
        slot.targetY = slot.hiddenY;
        slot.shaking = 0;
    } else if (startsWith(line, 3, "shake")) {
        slot.shaking = 1;
    } else if (startsWith(line, 3, "color")) {
        unsigned int value = 0;
        if (std::sscanf(sub, "color%x", &value) == 1) {
            slot.colour = value;
            // A flag of its own, since 0 is a valid colour.
            slot.hasColour = 1;
        }
    } else if (startsWith(line, 3, "talk") || startsWith(line, 3, "think")) {
        const bool talk = startsWith(line, 3, "talk");
        if (slot.hasColour) textColour = slot.colour | 0xff000000u;
        speaker = isLeft ? (talk ? 1u : 2u) : (talk ? 3u : 4u);
    }
}

void EventPlayer::update(const uint32_t* input) {
    if (state == kIdle) return;
    ++frame;
    for (Slot* s : {&left, &right}) {
        ease(s->x, s->targetX);
        ease(s->y, s->targetY);
        stepTint(s->tint, s->targetTint);
    }
    ease(windowY, windowTargetY);
    // Keys are not read while sliding out. After 60 updates 0.9^60, under 0.2 percent, of the way
    // is left, so everything is off the screen when unload drops it.
    if (state == kSlidingOut) {
        if (--slideCounter <= 0) {
            unload();
            state = kIdle;
        }
        return;
    }
    // keyLatch lets one press turn one page: holding a key keeps it at 1, and it takes an update
    // without these keys to clear it.
    if ((*input & kAdvanceKeys) == 0) {
        keyLatch = 0;
        return;
    }
    if (keyLatch == 0) {
        if (cursor < lines.size()) {
            messages.clear();
            interpretPage();
        } else {
            // The messages stay, so the last page slides down with the window.
            state = kSlidingOut;
            slideCounter = 60;
            for (Slot* s : {&left, &right}) {
                s->targetX = s->hiddenX;
                s->targetY = s->hiddenY;
                s->shaking = 0;
            }
            windowTargetY = 720.0f;
        }
    }
    keyLatch = 1;
}

// Builds eleven quads: a frame of nine patches whose top edge is split in two, and the speaker's
// tail, 42 wide from t. For a left speaker the edge runs 80 to 190 and 232 to 560. With nobody
// speaking the halves meet at 320 and the tail has alpha 0.
void EventPlayer::layoutWindow() {
    const float y = windowY;
    const bool speaking = speaker != 0;
    const bool rightSpeaks = speaker == 3 || speaker == 4;
    const float t = !speaking ? 320.0f : rightSpeaks ? 410.0f : 190.0f;
    // The frame pieces share one corner picture, 0 to 0.47. Right and bottom ones read it
    // backwards (topRight runs u from 0.47 to 0), and the edges stretch the thin strip from 0.47
    // to 0.48.
    static const float topLeft[8] = {0, 0, 0.47f, 0, 0, 0.47f, 0.47f, 0.47f};
    static const float leftEdge[8] = {0, 0.47f, 0.47f, 0.47f, 0, 0.48f, 0.47f, 0.48f};
    static const float bottomLeft[8] = {0, 0.47f, 0.47f, 0.47f, 0, 0, 0.47f, 0};
    static const float centre[8] = {0.47f, 0.47f, 0.48f, 0.47f, 0.47f, 0.48f, 0.48f, 0.48f};
    static const float bottomEdge[8] = {0.47f, 0.47f, 0.48f, 0.47f, 0.47f, 0, 0.48f, 0};
    static const float topRight[8] = {0.47f, 0, 0, 0, 0.47f, 0.47f, 0, 0.47f};
    static const float rightEdge[8] = {0.47f, 0.47f, 0, 0.47f, 0.47f, 0.48f, 0, 0.48f};
    static const float bottomRight[8] = {0.47f, 0.47f, 0, 0.47f, 0.47f, 0, 0, 0};
    static const float topEdge[8] = {0.47f, 0, 0.48f, 0, 0.47f, 0.47f, 0.48f, 0.47f};
    static const float tail[8] = {0.51f, 0.02f, 0.98f, 0.02f, 0.51f, 0.98f, 0.98f, 0.98f};
    static const float tailMirrored[8] = {0.98f, 0.02f, 0.51f, 0.02f, 0.98f, 0.98f, 0.51f, 0.98f};
    ScreenVertex* q = windowQuads;
    setQuad(q + 0, 48, y - 32, 80, y, kWindowColour, topLeft);
    setQuad(q + 6, 48, y, 80, y + 80, kWindowColour, leftEdge);
    setQuad(q + 12, 48, y + 80, 80, y + 112, kWindowColour, bottomLeft);
    setQuad(q + 18, 80, y, 560, y + 80, kWindowColour, centre);
    setQuad(q + 24, 80, y + 80, 560, y + 112, kWindowColour, bottomEdge);
    setQuad(q + 30, 560, y - 32, 592, y, kWindowColour, topRight);
    setQuad(q + 36, 560, y, 592, y + 80, kWindowColour, rightEdge);
    setQuad(q + 42, 560, y + 80, 592, y + 112, kWindowColour, bottomRight);
    setQuad(q + 48, 80, y - 32, t, y, kWindowColour, topEdge);
    setQuad(q + 54, speaking ? t + 42 : 320.0f, y - 32, 560, y, kWindowColour, topEdge);
    setQuad(q + 60, t, y - 64, t + 42, y, speaking ? 0xc0000000u : 0u, rightSpeaks ? tailMirrored : tail);
}

void EventPlayer::draw() {
    if (state == kIdle) return;
    const float s = portraitSize;
    const Slot* slots[2] = {&left, &right};
    for (int i = 0; i < 2; ++i) {
        const Slot& slot = *slots[i];
        // A shake changes place every six frames: 0 to 5 at rest, 6 to 11 moved 4 right and 2
        // down.
        const float j = slot.shaking && ((frame / 6) & 1) ? 2.0f : 0.0f;
        const float x0 = slot.x + 2 * j, y0 = slot.y + j;
        ScreenVertex* q = portraitQuads[i];
        setVertex(q[0], x0, y0, slot.tint, 0, 0);
        setVertex(q[1], x0 + s, y0, slot.tint, 1, 0);
        setVertex(q[2], x0, y0 + s, slot.tint, 0, 1);
        setVertex(q[3], x0 + s, y0 + s, slot.tint, 1, 1);
    }
    layoutWindow();

    CDG* dg = singleton<CDG>::get();
    host::Gpu* device = dg->device;
    // Clamping keeps the opposite edge from bleeding in at the picture borders; both saved modes
    // go back at the end.
    const uint32_t addressU = device->getTextureStageState(0, host::tss::AddressU);
    const uint32_t addressV = device->getTextureStageState(0, host::tss::AddressV);
    device->setTextureStageState(0, host::tss::AddressU, host::address::Clamp);
    device->setTextureStageState(0, host::tss::AddressV, host::address::Clamp);
    device->setTextureStageState(0, host::tss::ColorOp, host::top::Modulate);
    dg->setFVF(kScreenVertexFVF);
    // The darker (back) portrait first, the speaking one over it.
    const int first = right.targetTint < left.targetTint ? 1 : 0;
    for (int i : {first, 1 - first}) {
        const uint32_t index = slots[i]->portrait;
        if (index < portraits.size() && portraits[index]) dg->setTexture(portraits[index]);
        device->drawPrimitiveUP(host::Primitive::TriangleStrip, 2, portraitQuads[i], sizeof(ScreenVertex));
    }
    // The window's vertex colour is black with alpha, so adding keeps the texture's colours;
    // modulating would blacken them.
    device->setTextureStageState(0, host::tss::ColorOp, host::top::Add);
    if (!windowTexture) windowTexture = loadPicture("./img/t06.tex");
    if (windowTexture) dg->setTexture(windowTexture);
    else dg->setTexture(static_cast<host::Texture*>(nullptr));
    device->drawPrimitiveUP(host::Primitive::TriangleList, 22, windowQuads, sizeof(ScreenVertex));

    if (singleton<CGlyphText>::exists()) {
        CGlyphText* glyphs = singleton<CGlyphText>::get();
        for (size_t i = 0; i < messages.size(); ++i) {
            glyphs->setColor(messages[i].colour);
            glyphs->scale = textScale;
            // Tied to windowY, so the text rides with the window: at 350 the lines stand at 360,
            // 380, 400.
            glyphs->drawString(messages[i].text, 70, static_cast<int>(windowY + 10.0f + 20.0f * static_cast<float>(i)));
            // The result display draws through the same object without setting a scale, so it must
            // go back to 1.
            glyphs->scale = 1.0f;
        }
    }
    device->setTextureStageState(0, host::tss::AddressU, addressU);
    device->setTextureStageState(0, host::tss::AddressV, addressV);
}
