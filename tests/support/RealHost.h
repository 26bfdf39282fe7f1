// For screenshot tests: the real host (SDL window, OpenGL device) on SDL's offscreen driver when no
// display is set, in place of the headless one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Installs the real host and creates its window; false, with the headless host back and the reason in
// *why, when no window or GL context can be made. A test then calls GTEST_SKIP.
bool installRealHost(std::string* why = nullptr);
// Puts the headless host back.
void restoreHeadlessHost();
// The GL driver is unloaded when SDL's video closes; what it kept would then be reported from an unknown
// module. Pinning the loaded graphics libraries lets the leak suppressions name them. installRealHost
// does it; a test that opens SDL video itself calls it once the video is up.
void pinGraphicsLibraries();
// Writes the device's current frame to <build>/screenshots/<name>.png; false when it could not.
bool saveScreenshot(const std::string& name);
// Writes a 640x480 RGBA frame to <build>/screenshots/<name>.png; false when it could not.
bool writeScreenshot(const std::string& name, const std::vector<uint8_t>& rgba);

} // namespace testsupport
