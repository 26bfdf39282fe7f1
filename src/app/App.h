// The application: start-up of the services in their fixed order, the frame loop over the scene
// stack, and the orderly shutdown.
#pragma once
#include <cstdint>
#include <functional>

class SceneManager;
class FramePacer;

// What the entry point hands to the application's main function.
struct AppArguments {
    void* instance = nullptr;
    void* previousInstance = nullptr;
    const char* commandLine = "";
    int showCommand = 0;
};

// The entry point's body: the single-instance guard and the last handler of every exception. Returns 0.
int runApplication(const AppArguments& arguments);
void appMain(const AppArguments& arguments);
// The last handler: every exception that escapes the body is logged, and nothing is shown. Returns 0.
int runGuarded(const std::function<void()>& body);

// Called after every pass of the frame loop with the frame number (screenshot tests, benchmarks).
using FrameObserver = std::function<void(uint64_t frame)>;
void setFrameObserver(FrameObserver observer);

// One pass of the frame loop; false once the stack is empty. Exposed for tests.
bool runFrame(SceneManager& manager, FramePacer& pacer, bool halfSkip);

// The process-wide services, created in their fixed order and deleted in the shutdown order.
void createServices(const AppArguments& arguments);
void deleteServices();

// Deletes the services in their order; built only once start-up completed.
class ShutdownGuard {
public:
    ShutdownGuard() = default;
    ~ShutdownGuard();
    ShutdownGuard(const ShutdownGuard&) = delete;
    ShutdownGuard& operator=(const ShutdownGuard&) = delete;
};

// The fixed name of the single-instance lock.
extern const char* const kInstanceLockName;
