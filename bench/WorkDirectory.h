// A benchmark's world on disk: a fresh temporary directory of its own, entered while it lives and
// removed afterwards, so that no run depends on what an earlier one left behind.
#pragma once
#include <filesystem>

namespace bench {

class WorkDirectory {
public:
    // Creates and enters a fresh directory; the logs of the services go nowhere.
    explicit WorkDirectory(const char* name);
    // Returns to the directory it was entered from and removes itself.
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    // False when the directory could not be made or entered; the benchmark should not run then, and
    // nothing is laid out.
    bool entered() const { return isEntered; }
    // The compiled scripts of a test fixture (tests/fixtures/scripts/<fixture>) as ./dat; false when
    // they are not built.
    bool installScripts(const char* fixture);
    // The stage backgrounds' meshes and textures in ./img, laid out as the tests lay them out.
    void installMeshes();
    // ./<name> as a link to the game's own directory of that name.
    void linkGameData(const char* name);

private:
    std::filesystem::path dir, previous;
    bool isEntered = false;
};

} // namespace bench
