// The controller, its bindings file and the key names of the key configuration.
#include "platform/Input.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/AtomicFile.h"
#include "core/Exception.h"

// Indexed by VirtualKey, so the order must follow that enum; load falls back on this whole table.
const InputCode defaultBindings[VK_COUNT] = {
    {255, 200}, {255, 208}, {255, 203}, {255, 205}, {255, 33}, {255, 32}, {255, 31}, {255, 30}, {255, 28},
};

namespace {
// Reads up to nine records of ./config.dat into `bytes` (18 bytes); the number of whole records read.
size_t readBindingsFile(uint8_t* bytes) {
    std::FILE* file = std::fopen(CControler::fileName, "rb");
    if (!file) return 0;
    // Counts two-byte records, not bytes: a file of 17 bytes gives 8, which load treats as
    // incomplete. A missing file gives 0 and leaves the buffer untouched.
    const size_t records = std::fread(bytes, 2, VK_COUNT, file);
    std::fclose(file);
    return records;
}

void checkVirtualKey(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(VK_COUNT))
        throw VKT::CException("SyntaxException@CControler　定義されてない仮想キーを使おうとした");
}
} // namespace

// The reader is kept as a plain pointer and not owned, so it must outlive the controller. Any
// player but 0 is refused before the bindings are loaded.
CControler::CControler(CDI* reader, uint32_t playerNumber) : input(reader), bindings{}, player(playerNumber) {
    if (player != 0) throw VKT::CException("SyntaxException@CControler　最大プレイ可能人数を超えたプレイヤが指定された");
    load();
}

void CControler::update() {
    const uint32_t previous = held;
    held = 0;
    for (uint32_t key = 0; key < VK_COUNT; ++key)
        if (input->isDown(bindings[key])) held |= 1u << key;
    // A bit is set only in the update where the key goes down: previous 0x10 and held 0x11 give
    // pressed 0x01. A second update in the same frame would therefore lose the presses, as held
    // would already contain them.
    pressed = held & ~previous;
}

InputCode CControler::getKey(int virtualKey) const {
    checkVirtualKey(virtualKey);
    return bindings[virtualKey];
}

// Takes effect at the next update and reaches the file only through save. The same input may be
// bound to several virtual keys; update then sets the bit of each.
void CControler::setKey(int virtualKey, InputCode code) {
    checkVirtualKey(virtualKey);
    bindings[virtualKey] = code;
}

void CControler::load() {
    // The defaults go in first, so a missing or short file leaves a complete set. The file is
    // taken whole or not at all, never mixed with defaults.
    std::memcpy(bindings, defaultBindings, sizeof bindings);
    uint8_t bytes[fileSize] = {};
    if (readBindingsFile(bytes) != VK_COUNT) return;
    for (uint32_t key = 0; key < VK_COUNT; ++key) bindings[key] = InputCode{bytes[2 * key], bytes[2 * key + 1]};
}

void CControler::save() {
    // The file has room for player 0 only; what another player's slot would hold is kept as read.
    uint8_t bytes[fileSize] = {};
    readBindingsFile(bytes);
    for (uint32_t key = 0; key < VK_COUNT; ++key) {
        // Device at the even byte, code at the odd one, as load expects: virtual key 4 takes bytes
        // 8 and 9.
        bytes[2 * key] = bindings[key].device;
        bytes[2 * key + 1] = bindings[key].code;
    }
    // Written beside the old file and renamed over it, so a failed write keeps the old bindings.
    atomicfile::replace(fileName, bytes, sizeof bytes);
}

// The CDI base is already constructed here, so it can serve as the controller's reader. Whoever
// keeps a pointer from getControler must not call update once this object is gone.
CInput::CInput(void* instance) : CDI(instance) { controler = smart_ptr<CControler>(new CControler(this, 0)); }

CInput::~CInput() { controler.release(); }

KeyNameTable::KeyNameTable() {
    // Clearing first makes unnamed codes read as empty strings and also provides the final zero
    // that the copy below leaves alone.
    std::memset(names, 0, sizeof names);
    static const struct {
        uint8_t code;
        const char* name;
    } named[] = {
        {1, "Esc"},         {2, "1"},          {3, "2"},         {4, "3"},          {5, "4"},
        {6, "5"},           {7, "6"},          {8, "7"},         {9, "8"},          {10, "9"},
        {11, "0"},          {12, "-"},         {13, "="},        {14, "BackSpace"}, {15, "Tab"},
        {16, "Q"},          {17, "W"},         {18, "E"},        {19, "R"},         {20, "T"},
        {21, "Y"},          {22, "U"},         {23, "I"},        {24, "O"},         {25, "P"},
        {26, "["},          {27, "]"},         {28, "Enter"},    {29, "L-Ctrl"},    {30, "A"},
        {31, "S"},          {32, "D"},         {33, "F"},        {34, "G"},         {35, "H"},
        {36, "J"},          {37, "K"},         {38, "L"},        {39, ";"},         {40, "'"},
        {41, "`"},          {42, "L-Shift"},   {43, "\\"},       {44, "Z"},         {45, "X"},
        {46, "C"},          {47, "V"},         {48, "B"},        {49, "N"},         {50, "M"},
        {51, ","},          {52, "."},         {53, "/"},        {54, "R-Shift"},   {55, "Num*"},
        {56, "L-Alt"},      {57, "Space"},     {58, "Caps"},     {59, "F1"},        {60, "F2"},
        {61, "F3"},         {62, "F4"},        {63, "F5"},       {64, "F6"},        {65, "F7"},
        {66, "F8"},         {67, "F9"},        {68, "F10"},      {69, "NumLock"},   {70, "ScrollLock"},
        {71, "Num7"},       {72, "Num8"},      {73, "Num9"},     {74, "Num-"},      {75, "Num4"},
        {76, "Num5"},       {77, "Num6"},      {78, "Num+"},     {79, "Num1"},      {80, "Num2"},
        {81, "Num3"},       {82, "Num0"},      {83, "Num."},     {87, "F11"},       {88, "F12"},
        {100, "F13"},       {101, "F14"},      {102, "F15"},     {125, "\\"},       {144, "^"},
        {145, "@"},         {146, ":"},        {147, "_"},       {156, "NumEnter"}, {157, "R-Ctrl"},
        {179, "Num,"},      {181, "Num/"},     {183, "SysRq"},   {184, "R-Alt"},    {197, "Pause"},
        {199, "Home"},      {200, "Up"},       {201, "PageUp"},  {203, "Left"},     {205, "Right"},
        {207, "End"},       {208, "Down"},     {209, "PageDown"}, {210, "Insert"},  {211, "Delete"},
    };
    // Copies at most 15 characters, so the last byte stays zero. Names are not unique (43 and 125
    // are both a backslash), so a key must be identified by its code.
    for (const auto& entry : named) std::strncpy(names[entry.code], entry.name, nameSize - 1);
}
