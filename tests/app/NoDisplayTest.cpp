// The game started where there is no display at all (a plain SSH session): it must not run unseen on a
// driver that draws nowhere, but end through its start-up failure, saying why.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/Screen.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct GameRun {
    bool ended = false;
    int exitCode = -1;
    std::string log;
    std::string errors;
};

// The built game, in dir, with the environment of this test minus every way to a display.
GameRun runGameWithoutDisplay(const fs::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "XDG_RUNTIME_DIR")
            continue;
        env.push_back(entry);
    }
    // A runtime directory of its own: no compositor's socket in it, and a lock of its own.
    env.push_back("XDG_RUNTIME_DIR=" + dir.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string program = std::string(QS_GAME_DIR) + "/quillstar";
    const std::string errorsPath = (dir / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int fd = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    GameRun run;
    if (pid < 0) return run;
    int status = 0;
    // Thirty seconds: a failed start-up takes a fraction of one, a running game never ends.
    for (int waited = 0; waited < 1500 && !run.ended; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            run.ended = true;
        else
            usleep(20000);
    }
    if (!run.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    run.exitCode = run.ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = testsupport::readFile(dir / "log.txt");
    run.errors = testsupport::readFile(errorsPath);
    return run;
}
} // namespace

TEST(NoDisplay, TheGameEndsThroughItsStartUpFailureInsteadOfRunningUnseen) {
    const fs::path dir = testsupport::freshDir("no-display");
    fs::current_path(dir);
    // With all its data beside it, so a game that did make a window would go on and run its loop.
    testsupport::linkGameData();
    fs::current_path(testsupport::runDir());

    const GameRun run = runGameWithoutDisplay(dir);
    ASSERT_TRUE(run.ended) << "the game ran without a display until it was killed";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.log.find("error@Window  ウィンドウ生成失敗・・・なんでやねん(;´д`)\r\n"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("====初期化処理終了===="), std::string::npos) << "no window, so no start-up";
    EXPECT_NE(run.errors.find("no display found"), std::string::npos) << run.errors;
}
