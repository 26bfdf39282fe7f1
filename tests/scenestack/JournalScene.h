// A scene that notes "+id" when it is built and "-id" when it dies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace scenejournal {
// The scene of this number throws from its constructor.
extern int32_t failingId;

std::vector<std::string>& journal();
// The journal as one line, entries separated by blanks.
std::string joined();

class JournalScene : public Scene {
public:
    explicit JournalScene(int32_t id);
    ~JournalScene() override;
    void update() override {}
    void draw() override {}
    int32_t id;
};
} // namespace scenejournal
