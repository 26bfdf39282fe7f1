#include "app/App.h"

#include <exception>
#include <functional>

#include "app/FramePacer.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "core/TextCodec.h"
#include "core/Timer.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "platform/Window.h"
#include "records/RecordDatabase.h"
#include "scene/SceneManager.h"

const char* const kInstanceLockName = "quillstar-5d1b7c0e";

namespace {
FrameObserver& frameObserver() {
    static FrameObserver observer;
    return observer;
}

const bool halfSkip = settings::customFlag("HALFSKIP", 0);

// Allocate and construct, let the holder release any old instance, then store.
template <class T, class... Args>
void createService(Args&&... args) {
    T* service = new T(std::forward<Args>(args)...);
    singleton<T>::replace(service);
}

// A destructor must not throw during shutdown: a service that fails to release is logged.
template <class T>
void deleteService() {
    try {
        singleton<T>::release();
    } catch (const VKT::CException& e) {
        writeLog(e.getMessage());
    } catch (...) {
        writeLog("予想外のエラー");
    }
}
} // namespace

void createServices(const AppArguments& arguments) {
    createService<CWindow>(arguments.instance, arguments.showCommand);
    createService<CustomOption>();
    createService<RecordDatabase>();
    createService<CDG>();
    createService<CSound>();
    singleton<CSound>::get()->setEffectReverbEcho();
    createService<CInput>(arguments.instance);
    createService<CViewText>();
    createService<CGlyphText>();
    createService<CSoundEffectTable>();
}

void deleteServices() {
    deleteService<CSoundEffectTable>();
    deleteService<CGlyphText>();
    deleteService<CViewText>();
    deleteService<CInput>();
    deleteService<CSound>();
    deleteService<CDG>();
    deleteService<TemporaryRecordData>();
    deleteService<RecordDatabase>();
    deleteService<CustomOption>();
    deleteService<CWindow>();
}

ShutdownGuard::~ShutdownGuard() {
    writeLog("====終了処理開始====");
    deleteServices();
    writeLogEnd();
}

void setFrameObserver(FrameObserver observer) { frameObserver() = std::move(observer); }

bool runFrame(SceneManager& manager, FramePacer& pacer, bool skipHalf) {
    if (!manager.poll()) return false;
    CWindow::pumpMessages();
    pacer.countFrame();
    manager.update();
    if (manager.applyRequest()) {
        pacer.restart();
    } else if (skipHalf) {
        if (pacer.frameNumber() % 2 == 1) manager.render(pacer.rateShown() / 2);
    } else {
        manager.render(pacer.rateShown());
    }
    if (frameObserver()) frameObserver()(pacer.frameNumber());
    pacer.measureRate();
    pacer.waitForTarget();
    return true;
}

void appMain(const AppArguments& arguments) {
    writeLogStamp();
    createServices(arguments);

    singleton<CDG>::get()->showCursor(false);
    singleton<CWindow>::get()->showCursor(false);
    writeLog("====初期化処理終了====");

    ShutdownGuard guard;
    CTimer timer;
    SceneManager manager;
    FramePacer pacer(timer, host::clock());
    pacer.restart();
    while (runFrame(manager, pacer, halfSkip)) {
    }
}

int runApplication(const AppArguments& arguments) {
    host::InstanceLock lock(kInstanceLockName);
    if (!lock.tryAcquire()) {
        host::window().messageBox("application is already launched.", "error");
        return 0;
    }
    const int result = runGuarded([&arguments] { appMain(arguments); });
    // A start-up that failed leaves the services made so far: delete them now, while the window and
    // the devices they stand on still exist (the host is gone by the time the exit handlers run).
    deleteServices();
    return result;
}

int runGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const VKT::CException& e) {
        writeLog(e.getMessage());
    } catch (const char* text) {
        // Start-up failures of the device and the sound system arrive as plain text: keep what they say.
        writeLog(text ? text : "予想外のエラー");
    } catch (...) {
        writeLog(VKT::CException().getMessage());
    }
    return 0;
}
