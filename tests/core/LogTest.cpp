/*
 * Checks the text log by reading log.txt back from the working directory and comparing its
 * contents. Entries are appended, so a test that expects exact contents first removes the file or
 * writes the stamp, which truncates it.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/Log.h"
#include "support/TestSupport.h"

namespace {
std::string logText() { return testsupport::readFile("log.txt"); }
} // namespace

TEST(Log, EntriesEndWithExactlyOneCrLf) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"abc", "abc\r\n"}, {"abc\n", "abc\r\n"}, {"", "\r\n"}, {"a\nb", "a\r\nb\r\n"}};
    for (const Case& c : cases) {
        std::remove("log.txt");
        writeLog(c.text);
        EXPECT_EQ(logText(), c.expected) << "text: " << c.text;
    }
}

TEST(Log, StampTruncatesAndEndLineIsAppended) {
    writeLog("old entry");
    writeLogStamp();
    writeLogEnd();
    std::string text = logText();
    // 19 characters of stamp, 2 of line end, 18 of end line and 2 more make 41; a surviving old
    // entry would make the text longer.
    ASSERT_EQ(text.size(), 19u + 2u + 18u + 2u) << text;
    EXPECT_EQ(text[4], '/');
    EXPECT_EQ(text.substr(21), "====End of Log====\r\n");
}

TEST(Log, DeletedLogIsCreatedAgain) {
    writeLog("one");
    std::remove("log.txt");
    writeLog("two");
    EXPECT_EQ(logText(), "two\r\n");
}

TEST(Log, WideEntriesAreConvertedToTheLogCodePage) {
    std::remove("log.txt");
    writeLog(L"./snd/se00.wav読み込み失敗");
    EXPECT_EQ(logText(), std::string("./snd/se00.wav読み込み失敗") + "\r\n");
}

TEST(Exception, DefaultMessageAndCodeExceptionLogsAtOnce) {
    EXPECT_EQ(VKT::CException().getMessage(), "予想外のエラー");
    EXPECT_EQ(VKT::CException("error@X  y").getMessage(), "error@X  y");
    std::remove("log.txt");
    VKT::CExceptionCode code("pos=3, 0x10 test");
    EXPECT_EQ(logText(), "pos=3, 0x10 test\r\n");
    try {
        // Throwing copies the exception object, so a copy constructor that logged would add a
        // second line to the file.
        throw code;
    } catch (const VKT::CException& e) {
        EXPECT_EQ(e.getMessage(), "pos=3, 0x10 test");
    }
    EXPECT_EQ(logText(), "pos=3, 0x10 test\r\n") << "copying must not log again";
}
