/*
 * Runs the built recdump tool as a child process and checks its report and exit status. Sound
 * files are first written through the record classes and read back as byte strings; each case then
 * writes a whole, cut or edited image under r/ and looks for one expected line. Exit status 0 goes
 * with sound input, 1 with a problem in a file, 2 with a bad option. The last test runs no tool
 * and parses the game's demo replay directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "records/RecordTable.h"
#include "records/TitleData.h"
#include "records/UserRecord.h"
#include "RecordTestSupport.h"

using recordtest::RecordsTest;

namespace {
struct ToolRun {
    int status;
    std::string output;
};

ToolRun recdump(const std::string& args) {
    // args reaches the shell unquoted, so a space splits it, as in "--kind=nonsense x". 2>&1 sends
    // error messages into the same pipe, so output holds both streams.
    std::string command = std::string(QS_BINARY_DIR) + "/tools/recdump/recdump " + args + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen keeps status -1, which no case expects; a child ended by a signal gives the
    // same value.
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

TEST_F(RecordsTest, RecdumpNamesWhatIsWrong) {
    // Sound files of every kind first.
    smart_ptr<ReplayData> replay(new ReplayData("./record/good.kvr"));
    replay->status.stage = 2;
    // The recorder is made for its effect on the replay: it clears notSavable, and save() refuses
    // a replay while that is set.
    ReplayRecorder recorder(replay, &replay->status);
    ASSERT_TRUE(replay->save());
    const std::string kvr = read("./record/good.kvr");
    {
        StageTimeTable table("./record/dbs1t.dat");
        StageTimeRecord e(nullptr);
        e.time = 3600;
        e.setValid();
        e.setName("Rize");
        e.replay->setName("./record/good.kvr");
        ASSERT_TRUE(table.insert(e));
    }
    const std::string stage = read("./record/dbs1t.dat");
    {
        ScoreTable table(ScoreRecord::kFileName);
        ASSERT_TRUE(table.insert([] {
            ScoreRecord e(nullptr);
            e.score = 1;
            e.setValid();
            return e;
        }()));
    }
    const std::string score = read(ScoreRecord::kFileName);
    TitleData titles;
    titles.merge(0, 0x10100);
    ASSERT_TRUE(titles.save());
    const std::string title = read(TitleData::kFileName);

    auto with = [](std::string s, size_t at, char c) {
        s[at] = c;
        return s;
    };
    std::string noZeroName = stage;
    // The name starts 29 bytes into an entry, after the 4-byte file header, so this fills bytes 33
    // to 49 and leaves no terminator. The replay path follows at 4 + 46 = 50.
    for (int i = 0; i < 17; ++i) noZeroName[4 + 29 + i] = 'A';
    std::string outside = stage;
    std::string evil = "./record/../../x.kvr";
    // The new path has 20 characters against 17 in ./record/good.kvr, so nothing of the old one
    // shows through.
    std::copy(evil.begin(), evil.end(), outside.begin() + 4 + 46);

    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* expected; // a line of the report
        int status;
    };
    // The replay cuts turn on 28830, the size without the status block: exactly that many bytes is
    // a sound classic file, 28829 is short. The cut table keeps 4 + 78 + 30 = 112 bytes, one whole
    // entry and 30 bytes of the second.
    const Case cases[] = {
        {"sound replay", "r/a.kvr", kvr, "status block: present and whole", 0},
        {"classic replay", "r/a.kvr", kvr.substr(0, 28830), "status block: none", 0},
        {"wrong magic", "r/a.kvr", "RQ1" + kvr.substr(3), "wrong magic 52 51 31 00", 1},
        {"fourth magic byte", "r/a.kvr", with(kvr, 3, 9), "fourth magic byte is 09", 1},
        {"stage 7", "r/a.kvr", with(kvr, 4, 7), "stage 7 outside 1 to 6", 1},
        {"replay short by one", "r/a.kvr", kvr.substr(0, 28829), "short: 28829 bytes, want 28830", 1},
        {"damaged status block", "r/a.kvr", with(kvr, 28850, 1), "status block ignored: checksum mismatch", 1},
        {"classic field edited", "r/a.kvr", with(kvr, 6, 9), "status block ignored: disagrees with the classic fields", 1},
        {"table cut in an entry", "r/dbs1t.dat", stage.substr(0, 4 + 78 + 30), "entry 2 is cut after 30 of 78 bytes", 1},
        {"name without zero", "r/dbs1t.dat", noZeroName, "rank 1 name has no zero byte", 1},
        {"replay outside ./record", "r/dbs1t.dat", outside, "not a replay file inside ./record/", 1},
        {"stage count above 6", "r/dbtsc.dat", with(score, 4 + 37, 7), "rank 1 stage count 7 above 6", 1},
        {"sound score table", "r/dbtsc.dat", score, "no problems found", 0},
        {"titles short", "r/title.dat", title.substr(0, 20), "short: 20 bytes, want 32", 1},
        {"sound titles", "r/title.dat", title, "(hit rate 90%)", 0},
        {"long user-record stem", "r/0123456789abcdefg.kvu", std::string("RQ0\0", 4) + std::string(246, '\0'),
         "file stem of 17 characters", 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("r");
        write(c.file, c.bytes);
        ToolRun run = recdump(c.file);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
    }
    // A whole directory: every file in it, in name order.
    std::filesystem::remove_all("r");
    write("r/title.dat", title);
    write("r/.tmp-dbtsc.dat-1.part", "");
    ToolRun folder = recdump("r");
    // A dot sorts before t, so the temporary file is reported first although it was written
    // second.
    EXPECT_LT(folder.output.find("r/.tmp-dbtsc.dat-1.part"), folder.output.find("r/title.dat")) << folder.output;
    EXPECT_NE(folder.output.find("left by an interrupted write"), std::string::npos) << folder.output;
    // One bad file is enough for status 1, though title.dat is sound.
    EXPECT_EQ(folder.status, 1);

    ToolRun missing = recdump("r/none.kvu");
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(recdump("--kind=nonsense x").status, 2);
}

TEST_F(RecordsTest, DemoReplayIsAClassicStageOneReplay) {
    const std::string path = std::string(QS_GAME_DIR) + "/dat/demo.dat";
    const std::string bytes = read(path);
    // 30 header bytes plus 28800 input bytes, with no status block after them.
    EXPECT_EQ(bytes.size(), 28830u);
    ReplayData demo(nullptr);
    ASSERT_TRUE(demo.readFileBytes(bytes));
    EXPECT_EQ(demo.status.stage, 1);
    EXPECT_EQ(demo.status.lives.count, 3u);
    EXPECT_EQ(demo.status.bombStock.count, 2u);
    EXPECT_EQ(demo.inputAt(0), 0x10u);
}
