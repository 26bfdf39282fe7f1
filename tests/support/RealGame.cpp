/*
 * Runs the game's services on the real host in a directory of their own. The data links and
 * Custom.ini are in place before the services are created, and the services are deleted before the
 * host is changed back.
 */
#include "support/RealGame.h"

#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "host/Host.h"
#include "host/Window.h"
#include "support/RealHost.h"
#include "support/Screen.h"
#include "support/TestSupport.h"

namespace testsupport {

bool openRealGame(const std::string& dirName, std::initializer_list<const char*> folders, std::string* why) {
    // A failed install has already put the headless host back, so there is nothing to undo here.
    if (!installRealHost(why)) return false;
    host::window().destroy(); // the services make their own window
    std::filesystem::current_path(freshDir(dirName));
    linkGameData(folders);
    writeFile("Custom.ini", "[CUSTOM]\r\nFULLSCREEN=0\r\n");
    createServices(AppArguments{});
    return true;
}

bool closeRealGame() {
    deleteServices();
    restoreHeadlessHost();
    std::error_code failed;
    std::filesystem::current_path(runDir(), failed);
    return !failed;
}

} // namespace testsupport
