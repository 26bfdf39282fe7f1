/*
 * Checks how values are read from and written to Custom.ini: defaults, clamping, line ends, and
 * what happens to a file that cannot be written or read. Most tests put their own text at that
 * name in the working directory, so each has to write or remove the file before it reads. The last
 * test passes explicit paths in a fresh directory instead, because it needs links and odd
 * permissions there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "core/Settings.h"
#include "platform/DG.h"
#include "support/TestSupport.h"

TEST(Settings, MissingFileGivesDefaults) {
    std::remove("Custom.ini");
    CustomOption option;
    EXPECT_EQ(option.initLife, 3u);
    EXPECT_EQ(option.beep, 1u);
    EXPECT_EQ(settings::padRange("PADXRANGE"), 333u);
    EXPECT_FALSE(settings::debugMode());
}

// The graphics device's keys of section CUSTOM, as the device reads them at start-up.
TEST(Settings, DeviceKeysAndTheirDefaults) {
    struct Device {
        uint32_t fullscreen, screenFormat, refreshRate, autoDepth, depthFormat, textureFormat, hardwareVertex;
    };
    struct Case {
        const char* name;
        const char* file; // none: no ./Custom.ini
        Device expected;
    };
    const Device defaults{1, 22, 0, 1, 80, 21, 1};
    const Case cases[] = {
        {"no file: full screen, format 22, depth 80, textures 21, hardware vertices", nullptr, defaults},
        {"every key given",
         "[CUSTOM]\r\nFULLSCREEN=0\r\nSCREENFORMAT=23\r\nREFRESHRATE=75\r\nAUTODEPTH=0\r\nDEPTHFORMAT=77\r\n"
         "TEXTUREFORMAT=26\r\nHARDWAREVERTEX=0\r\n",
         {0, 23, 75, 0, 77, 26, 0}},
        {"the same keys in another section are not the device's", "[OPTION]\r\nFULLSCREEN=0\r\nSCREENFORMAT=23\r\n", defaults},
        {"LF line ends",
         "[CUSTOM]\nFULLSCREEN=0\nSCREENFORMAT=23\nREFRESHRATE=75\nAUTODEPTH=0\nDEPTHFORMAT=75\nTEXTUREFORMAT=26\n"
         "HARDWAREVERTEX=0\n",
         {0, 23, 75, 0, 75, 26, 0}},
        {"values without digits read 0", "[CUSTOM]\nFULLSCREEN=no\nTEXTUREFORMAT=x\n", {0, 22, 0, 1, 80, 0, 1}},
    };
    for (const Case& c : cases) {
        // Removing the file first keeps one case's keys out of the next and leaves the case
        // without text with no file at all.
        std::remove("Custom.ini");
        if (c.file) testsupport::writeFile("Custom.ini", c.file);
        const DeviceSettings s = DeviceSettings::fromFile();
        EXPECT_EQ(s.fullscreen, c.expected.fullscreen) << c.name;
        EXPECT_EQ(s.screenFormat, c.expected.screenFormat) << c.name;
        EXPECT_EQ(s.refreshRate, c.expected.refreshRate) << c.name;
        EXPECT_EQ(s.autoDepth, c.expected.autoDepth) << c.name;
        EXPECT_EQ(s.depthFormat, c.expected.depthFormat) << c.name;
        EXPECT_EQ(s.textureFormat, c.expected.textureFormat) << c.name;
        EXPECT_EQ(s.hardwareVertex, c.expected.hardwareVertex) << c.name;
    }
    std::remove("Custom.ini");
}

// INITLIFE is held to 1..5 and PADXRANGE to 1..1000. Being unsigned, -1 becomes a huge number and
// lands on the upper limit, not the lower. In these cases a numeric BEEP comes out as its low bit:
// 2 gives 0, while 3 and -1 give 1. An empty value takes the default 1, but one without digits
// reads 0.
TEST(Settings, ValuesAreReadAndClampedAsUnsigned) {
    struct Case {
        const char* line;
        uint32_t initLife;
        uint32_t beep;
        uint32_t padX;
    } cases[] = {
        {"INITLIFE=0\nBEEP=2\nPADXRANGE=0", 1, 0, 1},
        {"INITLIFE=9\nBEEP=3\nPADXRANGE=5000", 5, 1, 1000},
        {"INITLIFE=-1\nBEEP=-1\nPADXRANGE=-1", 5, 1, 1000},
        {"INITLIFE=4\nBEEP=x\nPADXRANGE=12abc", 4, 0, 12},
        {"initlife = 2 \nBEEP=\nPADXRANGE=1000", 2, 1, 1000},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        size_t padAt = text.find("PADXRANGE");
        // Splits the case's text so that INITLIFE and BEEP stand under OPTION and PADXRANGE under
        // CUSTOM. The section line ends in CRLF and the keys in LF, so mixed line ends are read as
        // well.
        testsupport::writeFile("Custom.ini", "[OPTION]\r\n" + text.substr(0, padAt) + "[CUSTOM]\n" + text.substr(padAt) + "\n");
        CustomOption option;
        EXPECT_EQ(option.initLife, c.initLife) << c.line;
        EXPECT_EQ(option.beep, c.beep) << c.line;
        EXPECT_EQ(settings::padRange("PADXRANGE"), c.padX) << c.line;
    }
}

TEST(Settings, WritingOptionKeepsEveryOtherLine) {
    testsupport::writeFile("Custom.ini", "; display\r\n[CUSTOM]\r\nFULLSCREEN=0\r\n\r\n[OPTION]\r\nINITLIFE=3\r\nOTHER=7\r\n[DEBUG]\r\nDEBUGMODE=1\r\n");
    CustomOption option;
    // INITLIFE is replaced where it stands. BEEP has no line yet, so it is added at the end of its
    // own section, before DEBUG; at the end of the file it would belong to the wrong section.
    option.store(5, 0);
    EXPECT_EQ(testsupport::readFile("Custom.ini"),
              "; display\r\n[CUSTOM]\r\nFULLSCREEN=0\r\n\r\n[OPTION]\r\nINITLIFE=5\r\nOTHER=7\r\nBEEP=0\r\n[DEBUG]\r\nDEBUGMODE=1\r\n");
    CustomOption reread;
    EXPECT_EQ(reread.initLife, 5u);
    EXPECT_EQ(reread.beep, 0u);
}

TEST(Settings, WritingCreatesAMissingFileAndSection) {
    std::remove("Custom.ini");
    CustomOption option;
    option.store(2, 1);
    EXPECT_EQ(testsupport::readFile("Custom.ini"), "[OPTION]\r\nINITLIFE=2\r\nBEEP=1\r\n");
}

TEST(Settings, AReadOnlyFileIsLeftAsItIs) {
    const std::string before = "[OPTION]\r\nINITLIFE=3\r\nBEEP=1\r\n";
    testsupport::writeFile("Custom.ini", before);
    std::filesystem::permissions("Custom.ini", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
    CustomOption option;
    option.store(5, 0);
    EXPECT_EQ(option.initLife, 5u) << "the values still hold for this run";
    EXPECT_EQ(option.beep, 0u);
    EXPECT_EQ(testsupport::readFile("Custom.ini"), before);
    EXPECT_FALSE(settings::writeString("OPTION", "BEEP", "0"));
    // The add option gives the owner write access back and keeps the read bits.
    std::filesystem::permissions("Custom.ini", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::remove("Custom.ini");
}

// Writing one key means rewriting the file around it. If a failed read counted as an empty file,
// the rewrite would drop every other key, so the write has to refuse instead.
TEST(Settings, AFileThatCannotBeReadIsNotRewritten) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshDir("unreadable-ini");
    const std::string ini = (dir / "Custom.ini").string();
    struct Case {
        const char* name;
        std::function<void()> make; // what stands at the settings file's name
    };
    const Case cases[] = {
        {"a link to a directory", [&] {
             fs::create_directory(dir / "ini-dir");
             // The link's target is relative, so it is resolved from the directory that holds the
             // link, not from the working directory.
             fs::create_directory_symlink("ini-dir", ini);
         }},
        {"a link that leads nowhere", [&] { fs::create_symlink("no-such-file.ini", ini); }},
    };
    for (const Case& c : cases) {
        // Called on a link, remove_all deletes the link and not its target, so the directory left
        // by the first case needs a removal of its own.
        fs::remove_all(ini);
        fs::remove_all(dir / "ini-dir");
        c.make();
        EXPECT_EQ(settings::readInt("OPTION", "INITLIFE", 3, ini.c_str()), 3u) << c.name << ": the default";
        EXPECT_FALSE(settings::writeString("OPTION", "INITLIFE", "5", ini.c_str())) << c.name;
        // is_symlink looks at the link itself. It would turn false if a write replaced the link
        // with a regular file; the next check catches a write that went through the link and
        // created its target.
        EXPECT_TRUE(fs::is_symlink(ini)) << c.name << ": left as it was";
        EXPECT_FALSE(fs::exists(dir / "no-such-file.ini")) << c.name;
    }
    fs::remove_all(ini);
    if (::geteuid() != 0) { // the owner cannot read a write-only file, unless it is root
        const std::string before = "[CUSTOM]\r\nFULLSCREEN=0\r\n[OPTION]\r\nINITLIFE=3\r\n";
        testsupport::writeFile(ini, before);
        fs::permissions(ini, fs::perms::owner_write);
        EXPECT_FALSE(settings::writeString("OPTION", "BEEP", "0", ini.c_str()));
        // Read access has to come back first, or the comparison below could not open the file.
        fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(testsupport::readFile(ini), before) << "a write-only file keeps every key";
    }
}
