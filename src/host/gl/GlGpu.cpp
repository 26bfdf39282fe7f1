/*
 * Carries out a Direct3D-style fixed-function device on OpenGL 3.3 core. The state setters record
 * values and mark them dirty; each draw call checks its arguments, lets applyState() pick a shader
 * program and send what changed, streams or binds the vertices and issues the GL draw. Drawing
 * goes to a 640x480 off-screen target, which present() scales into the window. open() has to
 * succeed before anything can be created or drawn, and close() expires a token that textures and
 * buffers check before they touch GL.
 */
#include "host/gl/GlGpu.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

#include "host/gl/GlShaders.h"

namespace host {
namespace {

constexpr GLsizei kTargetWidth = 640;
constexpr GLsizei kTargetHeight = 480;
// 4 MiB for vertices; the index stream starts at a quarter of it.
constexpr size_t kStreamStart = 4u << 20;

// Textures and buffers outlive neither the context nor the device: each holds a token that close()
// expires, after which it frees nothing on the GL side.
using Token = std::shared_ptr<int>;

// Keeps the whole picture in system memory as well. lock() hands out that copy, unlock() uploads
// all of it, and the copy outlasts a closed device. *unitBinding lies in the device's state and
// records what unit 0 holds, so each glBindTexture here updates it; applyState() would otherwise
// skip a bind it needs.
class GlTexture : public Texture {
public:
    GlTexture(uint32_t w, uint32_t h, uint32_t f, const Token& token, GLuint* unitBinding)
        : w(w), h(h), fmt(f), alive(token), unitBinding(unitBinding) {
        shadow.assign(size_t(w) * h * texelBytes(), 0);
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        *unitBinding = name;
        // There is a single level; without this limit GL would expect a full mipmap chain under a
        // mipmapping filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Rows are packed tight: three A4R4G4B4 texels take 6 bytes, where the default alignment
        // of 4 would step 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat(), GLsizei(w), GLsizei(h), 0, GL_BGRA, pixelType(),
                     shadow.data());
    }
    ~GlTexture() override {
        // GL unbinds a deleted texture and may hand its name out again, so the record is cleared.
        // The token is tested first because unitBinding points into the device, which may be gone.
        if (!alive.expired() && name) {
            if (*unitBinding == name) *unitBinding = 0;
            glDeleteTextures(1, &name);
        }
    }
    uint32_t width() const override { return w; }
    uint32_t height() const override { return h; }
    uint32_t format() const override { return fmt; }
    void* lock(uint32_t* pitch) override {
        // A second lock before unlock() gets null and leaves *pitch alone.
        if (locked) return nullptr;
        locked = true;
        if (pitch) *pitch = w * texelBytes();
        return shadow.data();
    }
    void unlock() override {
        if (!locked) return;
        locked = false;
        if (alive.expired()) return;
        glBindTexture(GL_TEXTURE_2D, name);
        *unitBinding = name;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(w), GLsizei(h), GL_BGRA, pixelType(), shadow.data());
    }
    GLuint glName() const { return alive.expired() ? 0 : name; }

private:
    uint32_t texelBytes() const { return fmt == format::A4R4G4B4 ? 2 : 4; }
    GLint internalFormat() const { return fmt == format::A4R4G4B4 ? GL_RGBA4 : GL_RGBA8; }
    // 0xAARRGGBB little-endian is B, G, R, A in memory; A4R4G4B4 keeps blue in the low nibble.
    GLenum pixelType() const {
        return fmt == format::A4R4G4B4 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_INT_8_8_8_8_REV;
    }

    uint32_t w, h, fmt;
    std::weak_ptr<int> alive;
    GLuint* unitBinding;
    GLuint name = 0;
    std::vector<uint8_t> shadow;
    bool locked = false;
};

// A vertex buffer with a copy in system memory: lock() returns the copy without any GL call and
// unlock() uploads it whole. Draws don't see changes until unlock().
class GlVertexBuffer : public VertexBuffer {
public:
    GlVertexBuffer(uint32_t bytes, const Token& token) : alive(token), shadow(bytes) {
        glGenBuffers(1, &name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    }
    ~GlVertexBuffer() override {
        if (!alive.expired() && name) glDeleteBuffers(1, &name);
    }
    uint32_t size() const override { return static_cast<uint32_t>(shadow.size()); }
    void* lock() override { return shadow.data(); }
    void unlock() override {
        if (alive.expired()) return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(shadow.size()), shadow.data());
    }
    GLuint glName() const { return alive.expired() ? 0 : name; }

private:
    std::weak_ptr<int> alive;
    std::vector<uint8_t> shadow;
    GLuint name = 0;
};

// Where the parts of a vertex of a flexible vertex format lie.
struct Layout {
    bool pretransformed = false;
    GLint positionSize = 3;
    uint32_t diffuse = UINT32_MAX; // offsets; UINT32_MAX = absent
    uint32_t uv = UINT32_MAX;
    uint32_t size = 0;
};

// Adds up the parts in the fixed order in which a flexible vertex format stores them. Transformed
// position, diffuse and one coordinate set give diffuse at 16, uv at 20 and a size of 28; plain
// position, normal and one set give uv at 24 and a size of 32.
Layout layoutOf(uint32_t f) {
    Layout l;
    uint32_t at = 0;
    if (f & fvf::XyzRhw) {
        l.pretransformed = true;
        l.positionSize = 4;
        at = 16;
    } else {
        at = 12;
    }
    if (f & 0x010) at += 12; // normal
    if (f & 0x020) at += 4;  // point size
    if (f & fvf::Diffuse) {
        l.diffuse = at;
        at += 4;
    }
    if (f & 0x080) at += 4; // specular
    // Bits 8 to 11 hold the number of coordinate sets. Each is counted as two floats, and uv
    // points at the first.
    const uint32_t sets = (f >> 8) & 0xF;
    if (sets > 0) l.uv = at;
    at += sets * 8;
    l.size = at;
    return l;
}

GLenum glMode(Primitive p) {
    switch (p) {
    case Primitive::PointList: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLenum glBlend(uint32_t b, bool source) {
    switch (b) {
    case blend::Zero: return GL_ZERO;
    case blend::One: return GL_ONE;
    case blend::SrcColor: return GL_SRC_COLOR;
    case blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha: return GL_SRC_ALPHA;
    case blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha: return GL_DST_ALPHA;
    case blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor: return GL_DST_COLOR;
    case blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 12: return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;  // both source alpha
    case 13: return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;  // both inverse source alpha
    }
    // An unknown factor turns into One for the source and Zero for the destination, which draws as
    // if unblended.
    return source ? GL_ONE : GL_ZERO;
}

GLenum glCompare(uint32_t c) {
    switch (c) {
    case cmp::Never: return GL_NEVER;
    case cmp::Less: return GL_LESS;
    case cmp::Equal: return GL_EQUAL;
    case cmp::LessEqual: return GL_LEQUAL;
    case cmp::Greater: return GL_GREATER;
    case cmp::NotEqual: return GL_NOTEQUAL;
    case cmp::GreaterEqual: return GL_GEQUAL;
    }
    // Whatever isn't listed passes the test.
    return GL_ALWAYS;
}

GLint glAddress(uint32_t a) {
    switch (a) {
    case address::Wrap: return GL_REPEAT;
    case address::Mirror: return GL_MIRRORED_REPEAT;
    case address::Border: return GL_CLAMP_TO_BORDER;
    }
    return GL_CLAMP_TO_EDGE;
}

// 0x80FF4000 gives red 1.0, green 0.251, blue 0 and alpha 0.502.
void argbToFloats(uint32_t c, float out[4]) {
    out[0] = float((c >> 16) & 0xff) / 255.0f;
    out[1] = float((c >> 8) & 0xff) / 255.0f;
    out[2] = float(c & 0xff) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

// Row-vector a * b.
Matrix multiplyRows(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// Returns 0, which is no valid shader name, after printing the log when the source doesn't
// compile.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// The off-screen target is stored top row first, as the original back buffer was addressed: pixel (x, y)
// of the game is row y of the GL framebuffer. GL's edge rules then fill the same pixels as the original
// device's top-left rule, and the picture is turned upright only when it is shown.
struct GlGpu::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false;
    // Set as the last step of a successful open(); the drawing and creating methods test it before
    // they call GL.
    bool isOpen = false;
    DeviceDesc desc;
    StateBlock state = StateBlock::defaults(true);
    // Borrowed pointers: a bound texture has to outlive its binding, because textureName()
    // dereferences it at each draw.
    Texture* bound[kTextureStages] = {};
    uint32_t fvf = 0;
    // The one strong reference; resetting it expires the weak copies in the textures and buffers.
    Token token;

    GLuint fbo = 0, colour = 0, depth = 0;
    GLuint vertexShaders[2] = {}, vao = 0, stream = 0, indexStream = 0, sampler = 0;
    // Capacities and offsets are in bytes, the index ones too.
    size_t streamCapacity = 0, streamOffset = 0, indexCapacity = 0, indexOffset = 0;
    GLuint unitBinding = 0; // texture name bound to unit 0

    GlVertexBuffer* source = nullptr;
    uint32_t sourceStride = 0;

    bool dirty = true;        // render, stage or transform state changed since the last draw
    int appliedMode = -1;     // 1 pretransformed, 0 world: viewport and depth range as set for it
    bool viewportDirty = true;

    // One program for each combination of combiner, texture presence, fog mode and alpha test in use:
    // the shader then carries no branches on state (a software rasteriser pays for every one).
    struct Program {
        GLuint id = 0;
        GLint wvp, wv, target, halfPixel, tfactor, alphaRef, fogStart, fogEnd, fogDensity, fogColour,
            tex;
    };
    std::unordered_map<uint64_t, Program> programs;
    // Points into programs. An unordered_map keeps its elements in place when it grows, so the
    // pointer holds until the map is cleared.
    Program* current = nullptr;
    // Uniform values live in the program object, so a switch of program needs them sent again.
    bool uniformsStale = true;

    bool createObjects();
    void destroyObjects();
    Program* programFor(uint64_t key);
    uint64_t programKey(bool hasTexture, bool pretransformed) const;
    // False when no program can draw this state (then nothing is drawn).
    bool applyState(bool pretransformed);
    GLuint textureName() const;
    void setupAttributes(const Layout& l, uint32_t stride, size_t base);
    size_t streamVertices(const void* data, size_t bytes);
    size_t streamIndices(const uint16_t* data, size_t count);
};

// Needs desc set and the context current. On false some objects may already exist; open() then
// calls destroyObjects().
bool GlGpu::Impl::createObjects() {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The back buffer had no alpha of its own (X8R8G8B8): ours keeps alpha at 1 by clearing it so and
    // never writing it, which also keeps the target in the rasteriser's fast four-byte layout.
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTargetWidth, kTargetHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (desc.depthBuffer) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        const GLenum depthFormat = desc.depthFormat == format::D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, kTargetWidth, kTargetHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    // The vertex shader is compiled twice, with uPretransformed fixed to false at index 0 and true
    // at index 1, matching the value in bit 56 of the program key.
    for (int pre = 0; pre < 2; ++pre) {
        const std::string source = std::string("#version 330 core\nconst bool uPretransformed = ") +
                                   (pre ? "true" : "false") + ";\n" + glshaders::kVertex;
        vertexShaders[pre] = compile(GL_VERTEX_SHADER, source.c_str());
        if (!vertexShaders[pre]) return false;
    }
    // The standing combination of the game's device, made now so a broken shader shows at open.
    if (!programFor(programKey(false, true))) return false;

    glGenVertexArrays(1, &vao);
    // Core profile draws need a vertex array object. This one stays bound and also remembers the
    // element buffer binding.
    glBindVertexArray(vao);
    glGenBuffers(1, &stream);
    glBindBuffer(GL_ARRAY_BUFFER, stream);
    streamCapacity = kStreamStart;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity), nullptr, GL_STREAM_DRAW);
    streamOffset = 0;
    glGenBuffers(1, &indexStream);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream);
    indexCapacity = kStreamStart / 4;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity), nullptr, GL_STREAM_DRAW);
    indexOffset = 0;

    glGenSamplers(1, &sampler);
    glBindSampler(0, sampler);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Alpha is cleared to 1 while the mask still allows it; after the glColorMask below, draws
    // can't change it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // An error left by the calls above fails the open.
    return glGetError() == GL_NO_ERROR;
}

// Has to run while the context is current. Names are tested and then zeroed, which lets it work on
// a half-built set and again after a later open().
void GlGpu::Impl::destroyObjects() {
    if (sampler) glDeleteSamplers(1, &sampler);
    if (indexStream) glDeleteBuffers(1, &indexStream);
    if (stream) glDeleteBuffers(1, &stream);
    if (vao) glDeleteVertexArrays(1, &vao);
    for (auto& [key, prog] : programs) glDeleteProgram(prog.id);
    programs.clear();
    current = nullptr;
    for (GLuint& v : vertexShaders) {
        if (v) glDeleteShader(v);
        v = 0;
    }
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (colour) glDeleteTextures(1, &colour);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    sampler = indexStream = stream = vao = depth = colour = fbo = 0;
}

// Packs what the shaders are specialised on into 57 bits: six combiner bytes from bit 0, the
// texture flag at 48, fog mode at 49, alpha test at 52 and pretransformed at 56. Table fog wins
// over vertex fog, and a disabled fog or alpha test is stored as 0 so that leftover settings don't
// create further programs.
uint64_t GlGpu::Impl::programKey(bool hasTexture, bool pretransformed) const {
    const auto& r = state.render;
    const auto& t = state.stage[0];
    const uint64_t fog = r[rs::FogEnable] ? ((r[rs::FogTableMode] ? r[rs::FogTableMode] : r[rs::FogVertexMode]) & 3) : 0;
    const uint64_t alphaFunc = r[rs::AlphaTestEnable] ? (r[rs::AlphaFunc] & 15) : 0;
    return uint64_t(t[tss::ColorOp] & 0xff) | uint64_t(t[tss::ColorArg1] & 0xff) << 8 |
           uint64_t(t[tss::ColorArg2] & 0xff) << 16 | uint64_t(t[tss::AlphaOp] & 0xff) << 24 |
           uint64_t(t[tss::AlphaArg1] & 0xff) << 32 | uint64_t(t[tss::AlphaArg2] & 0xff) << 40 |
           uint64_t(hasTexture) << 48 | fog << 49 | alphaFunc << 52 | uint64_t(pretransformed) << 56;
}

// Looks the combination up or builds it: the key's fields become constants in front of the
// fragment shader source, and the result is linked with one of the two vertex shaders. Null means
// it did not compile or link; nothing is stored then.
GlGpu::Impl::Program* GlGpu::Impl::programFor(uint64_t key) {
    auto found = programs.find(key);
    if (found != programs.end()) return &found->second;
    char constants[512];
    std::snprintf(constants, sizeof constants,
                  "const int uColorOp = %d;\nconst int uColorArg1 = %d;\nconst int uColorArg2 = %d;\n"
                  "const int uAlphaOp = %d;\nconst int uAlphaArg1 = %d;\nconst int uAlphaArg2 = %d;\n"
                  "const bool uHasTexture = %s;\nconst int uFogMode = %d;\nconst int uAlphaFunc = %d;\n",
                  int(key & 0xff), int((key >> 8) & 0xff), int((key >> 16) & 0xff), int((key >> 24) & 0xff),
                  int((key >> 32) & 0xff), int((key >> 40) & 0xff), (key >> 48) & 1 ? "true" : "false",
                  int((key >> 49) & 7), int((key >> 52) & 15));
    const std::string source = std::string("#version 330 core\n") + constants + glshaders::kFragment;
    GLuint fs = compile(GL_FRAGMENT_SHADER, source.c_str());
    if (!fs) return nullptr;
    Program prog;
    prog.id = glCreateProgram();
    glAttachShader(prog.id, vertexShaders[(key >> 56) & 1]);
    glAttachShader(prog.id, fs);
    // Locations have to be bound before linking, and setupAttributes() relies on these three
    // numbers.
    glBindAttribLocation(prog.id, 0, "aPosition");
    glBindAttribLocation(prog.id, 1, "aDiffuse");
    glBindAttribLocation(prog.id, 2, "aUv");
    glLinkProgram(prog.id);
    // The linked program no longer needs the fragment shader; the vertex shader is shared between
    // programs and stays.
    glDetachShader(prog.id, fs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(prog.id);
        return nullptr;
    }
    // A uniform that the GLSL compiler dropped gets location -1, and GL ignores writes to it.
    auto at = [&](const char* name) { return glGetUniformLocation(prog.id, name); };
    prog.wvp = at("uWvp");
    prog.wv = at("uWv");
    prog.target = at("uTarget");
    prog.halfPixel = at("uHalfPixel");
    prog.tfactor = at("uTFactor");
    prog.alphaRef = at("uAlphaRef");
    prog.fogStart = at("uFogStart");
    prog.fogEnd = at("uFogEnd");
    prog.fogDensity = at("uFogDensity");
    prog.fogColour = at("uFogColour");
    prog.tex = at("uTexture");
    return &programs.emplace(key, prog).first->second;
}

// No texture, one of another class, or one from a closed device gives 0, and the draw goes
// untextured.
GLuint GlGpu::Impl::textureName() const {
    auto* tex = dynamic_cast<GlTexture*>(bound[0]);
    return tex ? tex->glName() : 0;
}

// Brings GL in line with the recorded state before a draw, in this order: texture, program,
// viewport, the dirty render and sampler states, and last the uniforms. GL calls for parts that
// haven't changed are skipped, and the steps before the uniforms set uniformsStale when those must
// be sent again.
bool GlGpu::Impl::applyState(bool pretransformed) {
    const GLuint name = textureName();
    if (name != unitBinding) {
        glBindTexture(GL_TEXTURE_2D, name);
        unitBinding = name;
    }
    Program* prog = programFor(programKey(name != 0, pretransformed));
    if (!prog) prog = current; // a combination that does not compile draws with the last one
    if (!prog) return false;
    if (prog != current) {
        glUseProgram(prog->id);
        current = prog;
        uniformsStale = true;
    }
    const int mode = pretransformed ? 1 : 0;
    // Switching between the two kinds of vertices changes viewport and depth range even when
    // state.viewport is the same.
    if (mode != appliedMode || viewportDirty) {
        // Pre-transformed vertices are already in target pixels: they ignore the viewport.
        const Viewport& v = state.viewport;
        if (pretransformed) {
            glViewport(0, 0, kTargetWidth, kTargetHeight);
            glDepthRange(0.0, 1.0);
        } else {
            glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
            glDepthRange(v.minZ, v.maxZ);
        }
        appliedMode = mode;
        viewportDirty = false;
        uniformsStale = true;
    }
    const auto& r = state.render;
    const auto& t = state.stage[0];
    if (dirty) {
        dirty = false;
        uniformsStale = true;
        if (r[rs::AlphaBlendEnable]) {
            glEnable(GL_BLEND);
            glBlendFunc(glBlend(r[rs::SrcBlend], true), glBlend(r[rs::DestBlend], false));
        } else {
            glDisable(GL_BLEND);
        }
        // Without a depth buffer the test stays off whatever ZEnable says. GL writes no depth
        // while the test is off, so for draws the mask below matters only with it on.
        if (r[rs::ZEnable] && desc.depthBuffer) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(glCompare(r[rs::ZFunc]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(r[rs::ZWriteEnable] ? GL_TRUE : GL_FALSE);
        // Clockwise on screen faces the viewer. The target's rows run top-down, so a triangle clockwise on
        // screen has GL's counter-clockwise (positive) area.
        if (r[rs::CullMode] == cull::CounterClockwise || r[rs::CullMode] == cull::Clockwise) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(r[rs::CullMode] == cull::CounterClockwise ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        float c[4];
        // Filter values above Linear count as linear too. Mip filters aren't consulted, because
        // textures have one level.
        const bool linearMag = t[tss::MagFilter] >= filter::Linear;
        const bool linearMin = t[tss::MinFilter] >= filter::Linear;
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, linearMin ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, glAddress(t[tss::AddressU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, glAddress(t[tss::AddressV]));
        argbToFloats(t[tss::BorderColor], c);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, c);
    }
    if (!uniformsStale) return true;
    uniformsStale = false;
    const Program& u = *current;
    glUniform1i(u.tex, 0);
    glUniform2f(u.target, float(kTargetWidth), float(kTargetHeight));
    float c[4];
    argbToFloats(r[rs::TextureFactor], c);
    glUniform4fv(u.tfactor, 1, c);
    // Stays on the 0 to 255 scale, unlike the colours.
    glUniform1f(u.alphaRef, float(r[rs::AlphaRef] & 0xff));
    glUniform1f(u.fogStart, bitsFloat(r[rs::FogStart]));
    glUniform1f(u.fogEnd, bitsFloat(r[rs::FogEnd]));
    glUniform1f(u.fogDensity, bitsFloat(r[rs::FogDensity]));
    argbToFloats(r[rs::FogColor], c);
    glUniform3f(u.fogColour, c[0], c[1], c[2]);
    // World comes first because vertices are row vectors: v * world * view * projection.
    const Matrix wv = multiplyRows(state.world, state.view);
    const Matrix wvp = multiplyRows(wv, state.projection);
    // Row-vector memory read as a column-major matrix is its transpose: M * v in the shader.
    glUniformMatrix4fv(u.wvp, 1, GL_FALSE, &wvp.m[0][0]);
    glUniformMatrix4fv(u.wv, 1, GL_FALSE, &wv.m[0][0]);
    // The original rasterised with pixel centres on integer coordinates: half a pixel right and down.
    const float vw = float(std::max<uint32_t>(state.viewport.width, 1));
    // Clip space is 2 wide, so half a pixel is 1 / width: 1/640 for a full-width viewport. The
    // floor of 1 avoids a division by zero.
    const float vh = float(std::max<uint32_t>(state.viewport.height, 1));
    glUniform2f(u.halfPixel, 1.0f / vw, 1.0f / vh);
    return true;
}

// base is a byte offset into whatever buffer is bound to GL_ARRAY_BUFFER at the time of the call,
// since glVertexAttribPointer captures that binding; the right buffer has to be bound first.
void GlGpu::Impl::setupAttributes(const Layout& l, uint32_t stride, size_t base) {
    glVertexAttribPointer(0, l.positionSize, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(base));
    glEnableVertexAttribArray(0);
    if (l.diffuse != UINT32_MAX) {
        // GL_BGRA puts the bytes of a little-endian 0xAARRGGBB colour into r, g, b, a order, and
        // normalising maps 255 to 1.0.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              reinterpret_cast<void*>(base + l.diffuse));
        glEnableVertexAttribArray(1);
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f); // no diffuse colour reads as white
    }
    if (l.uv != UINT32_MAX) {
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(base + l.uv));
        glEnableVertexAttribArray(2);
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }
}

// Appends the data to one streaming buffer and returns its byte offset. Data larger than the
// buffer doubles the capacity until it fits: 5 MiB turns 4 MiB into 8. When just the remaining
// room is too small, the storage is replaced at the same size and writing starts again at 0.
size_t GlGpu::Impl::streamVertices(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, stream);
    if (bytes > streamCapacity) {
        while (streamCapacity < bytes) streamCapacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity), nullptr, GL_STREAM_DRAW);
        streamOffset = 0;
    } else if (streamOffset + bytes > streamCapacity) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacity), nullptr, GL_STREAM_DRAW); // orphan
        streamOffset = 0;
    }
    const size_t at = streamOffset;
    // Unsynchronized, so GL doesn't wait for earlier draws. That is allowed because each write
    // goes behind the previous ones and a return to offset 0 comes with new storage.
    void* p = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes),
                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (p) {
        std::memcpy(p, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data);
    }
    // Rounded up to a multiple of 64: 100 bytes written at 0 put the next data at 128.
    streamOffset = (at + bytes + 63) & ~size_t(63);
    return at;
}

// Works like streamVertices() for 16-bit indices, but writes through glBufferSubData. The element
// binding belongs to the bound vertex array, so the buffer is in place for the draw that follows.
size_t GlGpu::Impl::streamIndices(const uint16_t* data, size_t count) {
    const size_t bytes = count * 2;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream);
    if (bytes > indexCapacity) {
        while (indexCapacity < bytes) indexCapacity *= 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity), nullptr, GL_STREAM_DRAW);
        indexOffset = 0;
    } else if (indexOffset + bytes > indexCapacity) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity), nullptr, GL_STREAM_DRAW);
        indexOffset = 0;
    }
    const size_t at = indexOffset;
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data);
    indexOffset = (at + bytes + 63) & ~size_t(63);
    return at;
}

// The largest 4:3 rectangle that fits, centred. A 1920x1080 window gives scale min(3, 2.25), so
// 1440x1080 at x = 240; a window without area gets a default rectangle.
FrameRect fitFrame(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double scale = std::min(double(windowWidth) / kTargetWidth, double(windowHeight) / kTargetHeight);
    FrameRect r;
    // The min keeps rounding from going past the window.
    r.width = std::min(windowWidth, int(std::lround(kTargetWidth * scale)));
    r.height = std::min(windowHeight, int(std::lround(kTargetHeight * scale)));
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

GlGpu::GlGpu() : impl(std::make_unique<Impl>()) {}

// close() must end the context before the video subsystem goes down.
GlGpu::~GlGpu() {
    close();
    if (impl->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Brings SDL video up once and leaves it up across close() and open(), until the destructor.
bool GlGpu::probe() {
    if (impl->videoUp) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    impl->videoUp = true;
    return true;
}

std::vector<AdapterInfo> GlGpu::adapters() const {
    const char* driver = impl->videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
    return {{std::string("SDL ") + (driver ? driver : "video"), "OpenGL 3.3 core"}};
}

bool GlGpu::displayMode(DisplayMode& mode) const {
    if (!impl->videoUp) return false;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    mode.width = uint32_t(m.w);
    mode.height = uint32_t(m.h);
    mode.refreshRate = uint32_t(m.refresh_rate);
    const int bits = SDL_BITSPERPIXEL(m.format);
    // Depths other than 15 and 16 bits are reported as X8R8G8B8.
    mode.format = bits == 16 ? format::R5G6B5 : bits == 15 ? format::X1R5G5B5 : format::X8R8G8B8;
    return true;
}

bool GlGpu::supportsFormat(uint32_t displayFormat, bool fullscreen) const {
    // The frame is drawn off-screen and scaled, so any of the desktop formats will do in full screen.
    if (fullscreen)
        return displayFormat == format::X8R8G8B8 || displayFormat == format::R5G6B5 ||
               displayFormat == format::X1R5G5B5;
    DisplayMode mode;
    return displayMode(mode) && mode.format == displayFormat;
}

// Closes a previous device first, then builds the context and its objects. A failure after the
// context was created takes everything down again and leaves the device closed.
bool GlGpu::open(void* nativeWindow, const DeviceDesc& desc) {
    close();
    Impl& d = *impl;
    d.window = static_cast<SDL_Window*>(nativeWindow);
    if (!d.window || !probe()) return false;
    // Attributes count for the next context created, so they come before SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
        d.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    d.desc = desc;
    d.token = std::make_shared<int>(0);
    if (epoxy_gl_version() < 33 || !d.createObjects()) {
        d.destroyObjects();
        SDL_GL_DeleteContext(d.context);
        d.context = nullptr;
        d.window = nullptr;
        d.token.reset();
        return false;
    }
    // Any interval but Immediate waits for one vertical retrace.
    SDL_GL_SetSwapInterval(desc.presentationInterval == present::Immediate ? 0 : 1);
    if (desc.fullscreen) SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // State starts from defaults, and the dirty flags make the first draw send it to the new
    // context.
    d.state = StateBlock::defaults(desc.depthBuffer);
    std::fill(std::begin(d.bound), std::end(d.bound), nullptr);
    d.dirty = true;
    d.viewportDirty = true;
    d.appliedMode = -1;
    d.unitBinding = 0;
    d.isOpen = true;
    return true;
}

// Order matters: GL objects are deleted while the context is current, and the window is still
// needed to leave full screen and release the context. A second call does nothing.
void GlGpu::close() {
    Impl& d = *impl;
    if (!d.isOpen) return;
    d.token.reset(); // textures and buffers still held by the game free nothing from here on
    d.destroyObjects();
    if (d.desc.fullscreen) SDL_SetWindowFullscreen(d.window, 0);
    SDL_GL_MakeCurrent(d.window, nullptr);
    SDL_GL_DeleteContext(d.context);
    d.context = nullptr;
    d.window = nullptr;
    d.source = nullptr;
    d.isOpen = false;
}

std::string GlGpu::renderer() const {
    if (!impl->isOpen) return {};
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "";
}

void GlGpu::finish() {
    if (impl->isOpen) glFinish();
}

void GlGpu::clear(uint32_t colour, float z, bool target, bool depthToo) {
    Impl& d = *impl;
    if (!d.isOpen) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    GLbitfield bits = 0;
    if (target) {
        float c[4];
        argbToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], 1.0f);
        // glClear obeys the write masks: alpha has to be writable here so that it returns to 1,
        // and is masked again at the end.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depthToo && d.desc.depthBuffer) {
        // For the same reason depth writes are switched on even if ZWriteEnable is off.
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        bits |= GL_DEPTH_BUFFER_BIT;
        d.dirty = true; // the depth mask goes back to the state's at the next draw
    }
    if (bits) glClear(bits);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// Copies the target into the window's back buffer, with black bars where the shapes differ, swaps,
// and then puts back the framebuffer binding and colour mask that draws rely on.
Result GlGpu::present() {
    Impl& d = *impl;
    if (!d.isOpen) return Result::Ok;
    int dw = kTargetWidth, dh = kTargetHeight;
    SDL_GL_GetDrawableSize(d.window, &dw, &dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    const FrameRect r = fitFrame(dw, dh);
    // With an 800x601 drawable r.y is 0 and the height 600, so y becomes 601 - 0 - 600 = 1: the
    // spare row lies at the bottom.
    const int x = r.x, y = dh - r.y - r.height, w = r.width, h = r.height; // GL counts rows from the bottom
    const bool exact = w == kTargetWidth && h == kTargetHeight;
    // The target's first row is the top of the picture; the window's is the bottom.
    glBlitFramebuffer(0, 0, kTargetWidth, kTargetHeight, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                      exact ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(d.window);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // The window's viewport replaced the device's, so the next draw has to set it again.
    d.viewportDirty = true;
    return Result::Ok;
}

// Returns the state to its defaults and unbinds the textures; GL objects, stream source and vertex
// format stay as they are.
bool GlGpu::reset() {
    Impl& d = *impl;
    d.state = StateBlock::defaults(d.desc.depthBuffer);
    std::fill(std::begin(d.bound), std::end(d.bound), nullptr);
    d.dirty = true;
    d.viewportDirty = true;
    return true;
}

void GlGpu::setRenderState(uint32_t s, uint32_t value) {
    // An unchanged value leaves dirty alone, which spares the next draw the whole block of state
    // calls in applyState().
    if (s >= rs::Count || impl->state.render[s] == value) return;
    impl->state.render[s] = value;
    impl->dirty = true;
}

uint32_t GlGpu::getRenderState(uint32_t s) const { return s < rs::Count ? impl->state.render[s] : 0; }

void GlGpu::setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= kTextureStages || type >= tss::Count || impl->state.stage[stage][type] == value) return;
    impl->state.stage[stage][type] = value;
    // Drawing reads stage 0 alone, so the other stages are merely remembered.
    if (stage == 0) impl->dirty = true;
}

uint32_t GlGpu::getTextureStageState(uint32_t stage, uint32_t type) const {
    return stage < kTextureStages && type < tss::Count ? impl->state.stage[stage][type] : 0;
}

// The matrices are multiplied at the next draw, so they may be set in any order.
void GlGpu::setTransform(uint32_t which, const Matrix& m) {
    if (which == transform::World) impl->state.world = m;
    else if (which == transform::View) impl->state.view = m;
    else if (which == transform::Projection) impl->state.projection = m;
    else return;
    impl->dirty = true;
}

Matrix GlGpu::getTransform(uint32_t which) const {
    if (which == transform::World) return impl->state.world;
    if (which == transform::View) return impl->state.view;
    if (which == transform::Projection) return impl->state.projection;
    return Matrix{};
}

void GlGpu::setViewport(const Viewport& v) {
    impl->state.viewport = v;
    impl->viewportDirty = true;
    impl->dirty = true; // the half-pixel offset follows the viewport's size
}

Viewport GlGpu::getViewport() const { return impl->state.viewport; }

// No dirty flag is needed, since applyState() compares the texture's GL name at each draw.
void GlGpu::setTexture(uint32_t stage, Texture* texture) {
    if (stage < kTextureStages) impl->bound[stage] = texture;
}

void GlGpu::setFVF(uint32_t f) { impl->fvf = f; }

void GlGpu::showCursor(bool show) {
    if (impl->videoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Null for a zero size, a format other than the two listed, or a side above the driver's limit.
std::unique_ptr<Texture> GlGpu::createTexture(uint32_t width, uint32_t height, uint32_t f) {
    if (!impl->isOpen || width == 0 || height == 0) return nullptr;
    if (f != format::A8R8G8B8 && f != format::A4R4G4B4) return nullptr;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > uint32_t(maxSize) || height > uint32_t(maxSize)) return nullptr;
    return std::make_unique<GlTexture>(width, height, f, impl->token, &impl->unitBinding);
}

std::unique_ptr<VertexBuffer> GlGpu::createVertexBuffer(uint32_t bytes) {
    if (!impl->isOpen || bytes == 0) return nullptr;
    return std::make_unique<GlVertexBuffer>(bytes, impl->token);
}

// The vertices are copied into the stream during the call, so the caller may reuse its memory
// afterwards. Unusable arguments drop the draw silently.
void GlGpu::drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    Impl& d = *impl;
    const uint32_t count = vertexCount(type, primitiveCount);
    if (!d.isOpen || count == 0 || !vertices || stride == 0) return;
    const Layout l = layoutOf(d.fvf);
    // A stride shorter than the format would let the last vertex read past the data.
    if (l.size > stride) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    if (!d.applyState(l.pretransformed)) return;
    const size_t base = d.streamVertices(vertices, size_t(count) * stride);
    d.setupAttributes(l, stride, base);
    glDrawArrays(glMode(type), 0, GLsizei(count));
}

// count is the number of vertices and bounds the index values; the number of indices follows from
// type and primitiveCount.
void GlGpu::drawIndexedPrimitiveUP(Primitive type, uint32_t count, uint32_t primitiveCount, const uint16_t* indices,
                                   const void* vertices, uint32_t stride) {
    Impl& d = *impl;
    const uint32_t indexCount = vertexCount(type, primitiveCount);
    if (!d.isOpen || count == 0 || indexCount == 0 || !vertices || !indices || stride == 0) return;
    const Layout l = layoutOf(d.fvf);
    if (l.size > stride) return;
    // An index past the vertices given would read memory that is not the caller's: refuse the draw.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= count) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    if (!d.applyState(l.pretransformed)) return;
    const size_t base = d.streamVertices(vertices, size_t(count) * stride);
    d.setupAttributes(l, stride, base);
    const size_t at = d.streamIndices(indices, indexCount);
    // Indices count from the vertices just streamed, as base is already in the attribute pointers.
    glDrawRangeElements(glMode(type), 0, count - 1, GLsizei(indexCount), GL_UNSIGNED_SHORT,
                        reinterpret_cast<void*>(at));
}

void GlGpu::setStreamSource(VertexBuffer* buffer, uint32_t stride) {
    // A buffer of another class turns into null, and drawPrimitive() then draws nothing.
    impl->source = dynamic_cast<GlVertexBuffer*>(buffer);
    impl->sourceStride = stride;
}

void GlGpu::drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) {
    Impl& d = *impl;
    const uint32_t count = vertexCount(type, primitiveCount);
    if (!d.isOpen || !d.source || d.sourceStride == 0 || count == 0) return;
    // Worked out in 64 bits so a huge startVertex can't wrap. In a buffer of 100 vertices with
    // stride 32, start 98 and count 3 need 3232 of 3200 bytes and are refused.
    if ((uint64_t(startVertex) + count) * d.sourceStride > d.source->size()) return;
    const Layout l = layoutOf(d.fvf);
    // A buffer created before the last close() has no GL name any more.
    if (l.size > d.sourceStride || d.source->glName() == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    if (!d.applyState(l.pretransformed)) return;
    glBindBuffer(GL_ARRAY_BUFFER, d.source->glName());
    // Base 0 here, as glDrawArrays adds startVertex itself.
    d.setupAttributes(l, d.sourceStride, 0);
    glDrawArrays(glMode(type), GLint(startVertex), GLsizei(count));
}

// Gives 640 * 480 * 4 = 1228800 bytes of the off-screen target, unscaled and without the window's
// bars. When the device is closed, rgba is left as it was.
bool GlGpu::readFrame(std::vector<uint8_t>& rgba) {
    Impl& d = *impl;
    if (!d.isOpen) return false;
    std::vector<uint8_t> raw(size_t(kTargetWidth) * kTargetHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kTargetWidth, kTargetHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    rgba = std::move(raw); // rows are stored top first
    return true;
}

} // namespace host
