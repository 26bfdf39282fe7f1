#include "support/Engine.h"

#include "core/Settings.h"
#include "core/Singleton.h"
#include "host/Host.h"
#include "platform/DG.h"
#include "platform/GlyphText.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "platform/SoundEffectTable.h"
#include "platform/ViewText.h"
#include "platform/Window.h"
#include "records/RecordDatabase.h"

namespace testsupport {

EngineServices::EngineServices() {
    host::install(host::Mode::Headless);
    singleton<CWindow>::replace(new CWindow(nullptr, 0));
    singleton<CustomOption>::replace(new CustomOption);
    singleton<RecordDatabase>::replace(new RecordDatabase);
    singleton<CDG>::replace(new CDG);
    singleton<CSound>::replace(new CSound);
    singleton<CInput>::replace(new CInput(nullptr));
    singleton<CViewText>::replace(new CViewText);
    singleton<CGlyphText>::replace(new CGlyphText);
    singleton<CSoundEffectTable>::replace(new CSoundEffectTable);
}

EngineServices::~EngineServices() {
    singleton<CSoundEffectTable>::release();
    singleton<CGlyphText>::release();
    singleton<CViewText>::release();
    singleton<CInput>::release();
    singleton<CSound>::release();
    singleton<CDG>::release();
    singleton<TemporaryRecordData>::release();
    singleton<RecordDatabase>::release();
    singleton<CustomOption>::release();
    singleton<CWindow>::release();
}

host::HeadlessWindow& EngineServices::window() { return dynamic_cast<host::HeadlessWindow&>(host::window()); }
host::HeadlessInput& EngineServices::input() { return dynamic_cast<host::HeadlessInput&>(host::input()); }
host::ManualClock& EngineServices::clock() { return dynamic_cast<host::ManualClock&>(host::clock()); }

} // namespace testsupport
