// Stands in for the game's scene factory in this test program: every scene number builds a scene
// that notes its birth and death in a journal, so the tests see the order in which the manager
// builds and destroys them. The scene of number `failingId` fails in its constructor.
#include "JournalScene.h"

#include <stdexcept>

#include "screens/SceneFactory.h"

namespace scenejournal {
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

std::string joined() {
    std::string s;
    for (const std::string& line : journal()) {
        if (!s.empty()) s += ' ';
        s += line;
    }
    return s;
}

int32_t failingId = -1000;

namespace {
void note(char what, int32_t id) {
    std::string line(1, what);
    line += std::to_string(id);
    journal().push_back(line);
}
} // namespace

JournalScene::JournalScene(int32_t id) : id(id) {
    if (id == failingId) throw std::runtime_error("this scene cannot be built");
    note('+', id);
}
JournalScene::~JournalScene() { note('-', id); }
} // namespace scenejournal

void SceneFactory::createScene(smart_ptr<Scene>& out, int32_t id) const {
    out = smart_ptr<Scene>(new scenejournal::JournalScene(id), true);
}
