// The conversions of the game's CP932 text, on characters the code page lacks.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "core/TextCodec.h"
#include "support/TestSupport.h"

// Each character the code page lacks gives one question mark, even U+1F600, which takes two units
// where wchar_t has 16 bits. The expected Japanese is in narrow literals, so these must be
// compiled to CP932 bytes.
TEST(TextCodec, AWideCharacterCp932LacksBecomesOneQuestionMark) {
    struct Case {
        const char* name;
        std::wstring text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", L"./bgm/bgm01.wav", "./bgm/bgm01.wav"},
        {"Japanese", L"読み込み失敗", "読み込み失敗"},
        {"accent in the middle", L"./snd/caf\u00e9.wav読み込み失敗", "./snd/caf?.wav読み込み失敗"},
        {"two in a row", L"a\u00e9\u00e8b", "a??b"},
        {"outside the basic plane", L"x\U0001F600y", "x?y"},
        {"at the end", L"end\u00e9", "end?"},
        {"at the start", L"\u00e9start", "?start"},
    };
    for (const Case& c : cases) EXPECT_EQ(textcodec::wideToCp932(c.text), c.expected) << c.name;
}

TEST(TextCodec, AWideLogLineKeepsWhatFollowsAnUnknownCharacter) {
    // Entries are appended, so the old file has to go for the comparison to see this line alone.
    std::remove("log.txt");
    writeLog(L"./snd/caf\u00e9.wav読み込み失敗");
    EXPECT_EQ(testsupport::readFile("log.txt"), std::string("./snd/caf?.wav読み込み失敗") + "\r\n");
}
