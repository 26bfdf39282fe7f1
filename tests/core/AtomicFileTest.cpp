/*
 * Checks that replacing a file puts a new one in its place, and that a refused write leaves the
 * existing data alone. The tests look at the directory afterwards, so each starts in a fresh one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "support/TestSupport.h"

TEST(AtomicFile, ReplaceSwapsWholeFilesAndLeavesNoTemporary) {
    const auto dir = testsupport::freshDir("atomic");
    const std::string path = (dir / "table.dat").string();
    testsupport::writeFile(path, "old contents");
    // A hard link keeps the old file reachable: writing into it in place would change what both
    // names show.
    std::filesystem::create_hard_link(path, dir / "link.dat");
    ASSERT_TRUE(atomicfile::replace(path, "new", 3));
    EXPECT_EQ(testsupport::readFile(path), "new");
    EXPECT_EQ(testsupport::readFile(dir / "link.dat"), "old contents") << "a new file, not the old one rewritten";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(e.path().filename().string().rfind(".tmp-", 0), std::string::npos) << e.path();
    }
    // The two names are table.dat and link.dat.
    EXPECT_EQ(files, 2);
}

TEST(AtomicFile, FailuresLeaveTheOldFile) {
    EXPECT_FALSE(atomicfile::replace("no-such-dir/file.dat", "x", 1));
    const auto dir = testsupport::freshDir("exclusive");
    const std::string path = (dir / "a.kvr").string();
    testsupport::writeFile(path, "kept");
    EXPECT_FALSE(atomicfile::createExclusive(path, "lost", 4));
    EXPECT_EQ(testsupport::readFile(path), "kept");
    // The link points to nothing, so following it would create the target.
    std::filesystem::create_symlink(dir / "target.kvr", dir / "link.kvr");
    EXPECT_FALSE(atomicfile::createExclusive((dir / "link.kvr").string(), "x", 1)) << "no writing through a link";
    EXPECT_FALSE(std::filesystem::exists(dir / "target.kvr"));
}
