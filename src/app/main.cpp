// Entry point: the real host under the game, then the application.
#include "app/App.h"
#include "host/Host.h"

int main(int argc, char** argv) {
    host::install(host::Mode::Real);
    AppArguments arguments;
    arguments.commandLine = argc > 1 ? argv[1] : "";
    int result = runApplication(arguments);
    host::uninstall();
    return result;
}
