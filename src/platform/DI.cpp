// The device reader on the host's input layer; log lines and failure texts are the game's own.
#include "platform/DI.h"

#include <cstring>
#include <string>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextCodec.h"
#include "host/Host.h"
#include "platform/Input.h"

static const uint32_t padXRange = settings::padRange("PADXRANGE");
static const uint32_t padYRange = settings::padRange("PADYRANGE");

CDI::CDI(void*) {
    device = &host::input();
    const host::OpenFailure failure = device->open();
    // The devices are opened at once; the log and the failure text follow the steps in their order.
    auto failAt = [&](host::OpenFailure step, const char* text) {
        if (failure != step) return;
        device->close();
        throw VKT::CException(text);
    };
    failAt(host::OpenFailure::Input, "error@CDI　DirectInput 生成失敗…\nDirectXのバージョンを確認してください");
    writeLog("DirectInputを初期化します");
    failAt(host::OpenFailure::Keyboard, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞﾃﾞﾊﾞｲｽ生成失敗…");
    failAt(host::OpenFailure::KeyboardMode, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞ協調レベル設定失敗…");
    failAt(host::OpenFailure::KeyboardFormat, "error@CDI　DirecctInputｷｰﾎﾞｰﾄﾞﾃﾞｰﾀ形式設定失敗…");
    std::memset(keyState, 0, sizeof keyState);
    writeLog("キーボードが入力デバイスとして使えます");
    failAt(host::OpenFailure::JoystickList, "error@CDI　DirecctInputｼﾞｮｲｽﾃｨｯｸ列挙失敗…");

    const std::vector<host::JoystickInfo> found = device->joysticks();
    for (size_t i = 0; i < found.size(); ++i) {
        writeLog("ジョイスティックを検出しました");
        if (joysticks.size() >= maxJoysticks) break;
        const host::JoystickInfo& info = found[i];
        if (!info.opened) continue;
        writeLog(textcodec::utf8ToCp932(info.instanceName) + " : " + textcodec::utf8ToCp932(info.productName));
        if (info.axes < 2) {
            writeLog("　・・・この入力デバイスは使用できません");
            continue;
        }
        joysticks.push_back(i);
        joyStates.emplace_back();
    }
}

CDI::~CDI() {
    acquire(false);
    writeLog("キーボードを解放しました");
    while (!joysticks.empty()) {
        joysticks.pop_back();
        joyStates.pop_back();
        writeLog("ジョイスティックを解放しました");
    }
    device->close();
    writeLog("DirectInputを解放しました");
}

void CDI::poll() {
    if (!device->readKeyboard(keyState)) std::memset(keyState, 0, sizeof keyState);
    for (size_t j = 0; j < joysticks.size(); ++j)
        if (!device->readJoystick(joysticks[j], joyStates[j])) joyStates[j] = host::JoystickState{};
}

bool CDI::isDown(const InputCode& code) const {
    if (code.device == keyboardDevice) return (keyState[code.code] & 0x80) != 0;
    if (code.device >= joysticks.size()) return false;
    const host::JoystickState& s = joyStates[code.device];
    const int32_t rangeX = static_cast<int32_t>(padXRange);
    const int32_t rangeY = static_cast<int32_t>(padYRange);
    if (code.code < 32) return (s.buttons[code.code] & 0x80) != 0;
    switch (code.code) {
    case stickLeft: return s.x < -rangeX;
    case stickRight: return s.x > rangeX;
    case stickUp: return s.y < -rangeY;
    case stickDown: return s.y > rangeY;
    default: return false;
    }
}

bool CDI::findPressed(InputCode* out) const {
    // Esc cancels the key configuration; BackSpace and SysRq are never offered as bindings either.
    for (int key = 0; key < 255; ++key) {
        if (key == 1 || key == 14 || key == 183) continue;
        const InputCode code{keyboardDevice, static_cast<uint8_t>(key)};
        if (isDown(code)) {
            *out = code;
            return true;
        }
    }
    static const uint8_t stickCodes[] = {stickLeft, stickRight, stickUp, stickDown};
    for (size_t j = 0; j < joysticks.size(); ++j) {
        const uint8_t index = static_cast<uint8_t>(j);
        for (uint8_t button = 0; button < 32; ++button) {
            if (isDown(InputCode{index, button})) {
                *out = InputCode{index, button};
                return true;
            }
        }
        for (uint8_t stick : stickCodes) {
            if (isDown(InputCode{index, stick})) {
                *out = InputCode{index, stick};
                return true;
            }
        }
    }
    return false;
}

// The host's devices need no acquiring: each poll reads them afresh, and a window without the focus
// reads as nothing down. The call stays for the callers that release the devices around a focus change.
void CDI::acquire(bool) {}
