/*
 * Keeps device state in memory and logs the calls that change or draw as entries in records, in
 * call order. Setters log first and then store, while a draw copies the state, vertices and
 * indices it sees into draws, and its record holds the index of that copy. Clear and beginScene
 * may first drop finished frames to bound memory. Textures share a live count with the device,
 * which close samples. Loss is staged by loseDevice, reported by present and testCooperativeLevel,
 * and ended by a successful reset or open.
 */
#include "host/headless/HeadlessGpu.h"

#include <algorithm>
#include <new>

namespace host {

HeadlessTexture::HeadlessTexture(uint32_t width, uint32_t height, uint32_t format)
    : w(width), h(height), fmt(format) {
    // Widening to size_t before multiplying keeps the byte count from wrapping in 32 bits.
    pixels.assign(size_t(width) * height * bytesPerTexel(), 0);
}

HeadlessTexture::~HeadlessTexture() {
    // The count is shared, so this also works after the device is gone; a texture built directly
    // has none.
    if (liveCount) --*liveCount;
}

void* HeadlessTexture::lock(uint32_t* pitch) {
    // A second lock fails without touching the pitch or the counter, so lockCount counts
    // successful locks only.
    if (locked) return nullptr;
    locked = true;
    ++lockCount;
    if (pitch) *pitch = w * bytesPerTexel();
    return pixels.data();
}

void HeadlessTexture::unlock() {
    if (!locked) return;
    locked = false;
    ++unlockCount;
}

// There is no bounds check: x and y must lie inside the texture.
uint32_t HeadlessTexture::texel(uint32_t x, uint32_t y) const {
    const size_t at = (size_t(y) * w + x) * bytesPerTexel();
    // Low byte first: stored bytes 0x34, 0x12 read as 0x1234.
    if (fmt == format::A4R4G4B4) return uint32_t(pixels[at]) | uint32_t(pixels[at + 1]) << 8;
    uint32_t v;
    std::memcpy(&v, pixels.data() + at, 4);
    return v;
}

HeadlessGpu::HeadlessGpu() : state(StateBlock::defaults(true)) {}

bool HeadlessGpu::open(void*, const DeviceDesc& desc) {
    // Recorded before the checks, so a refused open still shows up in the record.
    records.push_back({Call::Open, desc.fullscreen, desc.backBufferFormat, desc.hardwareVertexProcessing});
    if (failOpen) return false;
    if (desc.hardwareVertexProcessing && !hardwareVertex) return false;
    opened = true;
    openedWith = desc;
    state = StateBlock::defaults(desc.depthBuffer);
    lost = false;
    return true;
}

void HeadlessGpu::close() {
    records.push_back({Call::Close});
    opened = false;
    // Textures destroyed later still lower the shared count, so the value at this moment is
    // copied.
    texturesAliveAtClose = *liveTextures;
}

bool HeadlessGpu::displayMode(DisplayMode& mode) const {
    if (failDisplayMode) return false;
    mode = desktop;
    return true;
}

bool HeadlessGpu::supportsFormat(uint32_t displayFormat, bool fullscreen) const {
    // A window shares the desktop's format, so no other is accepted.
    if (!fullscreen) return displayFormat == desktop.format;
    return fullscreenFormats.count(displayFormat) != 0;
}

void HeadlessGpu::trimAtFrameStart() {
    // Both limits must be respected to skip the trim; passing either one starts it.
    if (recordedBytes <= maxRecordedBytes && records.size() <= maxRecords) return;
    // Searching backwards finds the latest present. With 12 records and that present at index 9,
    // base() points at index 10, so 0 to 9 go and 10 and 11 stay.
    auto lastPresent = std::find_if(records.rbegin(), records.rend(), [](const Record& r) { return r.call == Call::Present; });
    if (lastPresent == records.rend()) return;
    const auto keepFrom = lastPresent.base(); // the first record after that present
    // Draw records refer to draws by index: trim only when none is kept.
    if (std::any_of(keepFrom, records.end(), [](const Record& r) { return r.call == Call::Draw; })) return;
    records.erase(records.begin(), keepFrom);
    draws.clear();
    recordedBytes = 0;
}

void HeadlessGpu::clear(uint32_t colour, float, bool target, bool depth) {
    // Trimming comes before the push, so this clear belongs to the frame that is kept.
    trimAtFrameStart();
    records.push_back({Call::Clear, colour, target, depth});
}

void HeadlessGpu::beginScene() {
    trimAtFrameStart();
    records.push_back({Call::BeginScene});
    inScene = true;
}

void HeadlessGpu::endScene() {
    records.push_back({Call::EndScene});
    inScene = false;
}

Result HeadlessGpu::present() {
    records.push_back({Call::Present});
    ++presents;
    // A lost device still records and counts the present; only the result differs.
    return lost ? Result::DeviceLost : Result::Ok;
}

Result HeadlessGpu::testCooperativeLevel() {
    if (!lost) return Result::Ok;
    // After loseDevice(2), two polls return DeviceLost and the third returns DeviceNotReset.
    if (lostPolls > 0) {
        --lostPolls;
        return Result::DeviceLost;
    }
    return Result::DeviceNotReset;
}

bool HeadlessGpu::reset() {
    records.push_back({Call::Reset});
    if (failReset) return false;
    ++resets;
    lost = false;
    // A reset device forgets its states, as the original one did: the owner must set them again.
    state = StateBlock::defaults(openedWith.depthBuffer);
    std::fill(std::begin(boundTexture), std::end(boundTexture), nullptr);
    currentFVF = 0;
    return true;
}

void HeadlessGpu::setRenderState(uint32_t s, uint32_t value) {
    records.push_back({Call::RenderState, s, value});
    // An out-of-range state is recorded but not stored, and reads back as 0.
    if (s < rs::Count) state.render[s] = value;
}

uint32_t HeadlessGpu::getRenderState(uint32_t s) const { return s < rs::Count ? state.render[s] : 0; }

void HeadlessGpu::setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    records.push_back({Call::StageState, stage, type, value});
    if (stage < kTextureStages && type < tss::Count) state.stage[stage][type] = value;
}

uint32_t HeadlessGpu::getTextureStageState(uint32_t stage, uint32_t type) const {
    return stage < kTextureStages && type < tss::Count ? state.stage[stage][type] : 0;
}

void HeadlessGpu::setTransform(uint32_t which, const Matrix& m) {
    // The record names only which matrix was set; its values are found in state, or in the copy
    // kept by a later draw.
    records.push_back({Call::Transform, which});
    if (which == transform::World) state.world = m;
    else if (which == transform::View) state.view = m;
    else if (which == transform::Projection) state.projection = m;
}

Matrix HeadlessGpu::getTransform(uint32_t which) const {
    if (which == transform::World) return state.world;
    if (which == transform::View) return state.view;
    if (which == transform::Projection) return state.projection;
    return Matrix{};
}

void HeadlessGpu::setViewport(const Viewport& v) {
    // A record has three argument fields, so the height is kept in state alone.
    records.push_back({Call::Viewport, v.x, v.y, v.width});
    state.viewport = v;
}

void HeadlessGpu::setTexture(uint32_t stage, Texture* texture) {
    records.push_back({Call::SetTexture, stage, 0, 0, texture});
    // The pointer is borrowed: binding does not keep the texture alive.
    if (stage < kTextureStages) boundTexture[stage] = texture;
}

void HeadlessGpu::setFVF(uint32_t fvf) {
    records.push_back({Call::SetFVF, fvf});
    currentFVF = fvf;
}

void HeadlessGpu::showCursor(bool show) {
    records.push_back({Call::Cursor, show});
    cursorVisible = show;
}

std::unique_ptr<Texture> HeadlessGpu::createTexture(uint32_t width, uint32_t height, uint32_t format) {
    if (width == 0 || height == 0 || width > maxTextureSize || height > maxTextureSize) return nullptr;
    if (format != format::A8R8G8B8 && format != format::A4R4G4B4) return nullptr;
    // Thrown before the live count is raised, so a failed allocation leaves it unchanged.
    if (failTextureAllocation) throw std::bad_alloc();
    auto texture = std::make_unique<HeadlessTexture>(width, height, format);
    texture->liveCount = liveTextures;
    ++*liveTextures;
    return texture;
}

std::unique_ptr<VertexBuffer> HeadlessGpu::createVertexBuffer(uint32_t bytes) {
    if (bytes == 0) return nullptr;
    return std::make_unique<HeadlessVertexBuffer>(bytes);
}

void HeadlessGpu::recordDraw(Primitive type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t count,
                             uint32_t stride, const uint16_t* indices, uint32_t indexCount, bool fromBuffer) {
    Draw d;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.vertexCount = count;
    d.stride = stride;
    d.fvf = currentFVF;
    d.indexed = indices != nullptr;
    d.fromBuffer = fromBuffer;
    if (vertices) d.vertices.assign(vertices, vertices + size_t(count) * stride);
    if (indices) d.indices.assign(indices, indices + indexCount);
    // Four 20-byte vertices with six indices add 80 + 12 bytes plus the size of Draw itself.
    recordedBytes += d.vertices.size() + d.indices.size() * 2 + sizeof(Draw);
    d.texture = boundTexture[0];
    // A full copy, so later state changes don't alter draws already recorded.
    d.state = state;
    d.insideScene = inScene;
    // The index is taken before the push below, so it is the position this draw is about to get.
    records.push_back({Call::Draw, static_cast<uint32_t>(draws.size()), 0, 0, d.texture});
    draws.push_back(std::move(d));
}

void HeadlessGpu::drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    recordDraw(type, primitiveCount, static_cast<const uint8_t*>(vertices), vertexCount(type, primitiveCount),
               stride, nullptr, 0, false);
}

// Here count is the number of vertices supplied, while vertexCount() gives the number of indices
// the primitives consume.
void HeadlessGpu::drawIndexedPrimitiveUP(Primitive type, uint32_t count, uint32_t primitiveCount,
                                         const uint16_t* indices, const void* vertices, uint32_t stride) {
    recordDraw(type, primitiveCount, static_cast<const uint8_t*>(vertices), count, stride, indices,
               vertexCount(type, primitiveCount), false);
}

void HeadlessGpu::setStreamSource(VertexBuffer* buffer, uint32_t stride) {
    records.push_back({Call::StreamSource, stride});
    // A null buffer or one of another class becomes null here, and later draws from it are
    // recorded without vertices. The buffer isn't owned and must outlive its use.
    stream = dynamic_cast<HeadlessVertexBuffer*>(buffer);
    streamStride = stride;
}

void HeadlessGpu::drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint32_t count = vertexCount(type, primitiveCount);
    const uint8_t* from = nullptr;
    // Only a range that lies inside the bound buffer is copied; the draw is recorded either way.
    if (stream && streamStride > 0 &&
        (uint64_t(startVertex) + count) * streamStride <= stream->data.size())
        from = stream->data.data() + size_t(startVertex) * streamStride;
    recordDraw(type, primitiveCount, from, from ? count : 0, streamStride, nullptr, 0, true);
}

bool HeadlessGpu::readFrame(std::vector<uint8_t>& rgba) {
    rgba.assign(640 * 480 * 4, 0);
    // Every fourth byte from index 3 is alpha, making the black opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void HeadlessGpu::loseDevice(int stillLostPolls) {
    lost = true;
    lostPolls = stillLostPolls;
}

void HeadlessGpu::clearRecord() {
    records.clear();
    // Cleared together with records, since draw records index into this list.
    draws.clear();
    recordedBytes = 0;
}

std::vector<HeadlessGpu::Record> HeadlessGpu::callsOf(Call kind) const {
    std::vector<Record> out;
    for (const Record& r : records)
        if (r.call == kind) out.push_back(r);
    return out;
}

size_t HeadlessGpu::countOf(Call kind) const {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(), [&](const Record& r) { return r.call == kind; }));
}

} // namespace host
