// A fresh working directory per test (the records live under ./record/) and a fixed clock.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/Settings.h"
#include "core/Singleton.h"
#include "records/RecordDatabase.h"
#include "records/RecordFile.h"
#include "support/TestSupport.h"

namespace recordtest {

// 15 August 2004, 14:03:09 local time.
inline std::time_t fixedTime() {
    std::tm t{};
    // Years count from 1900 and months from zero, so 104 and 7 mean August 2004.
    t.tm_year = 104;
    t.tm_mon = 7;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 9;
    // mktime decides whether daylight saving applies, so the local clock reads 14:03:09 in the
    // zone the tests run in. Replay names made from the clock rely on this.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have slashes in their names, which would turn one directory into
        // nested ones.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = testsupport::freshDir(name);
        // A fatal failure here keeps the test body from running, so its relative paths cannot land
        // in another directory.
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        recordfile::setTimeSourceForTests(&fixedTime);
        singleton<CustomOption>::replace(new CustomOption());
    }
    void TearDown() override {
        // The singletons go before the directory changes back, while ./record/ still means this
        // test's files.
        singleton<TemporaryRecordData>::release();
        singleton<RecordDatabase>::release();
        singleton<CustomOption>::release();
        recordfile::setTimeSourceForTests(nullptr);
        ASSERT_EQ(::chdir(testsupport::runDir().c_str()), 0);
    }
    static std::string read(const std::string& path) { return testsupport::readFile(path); }
    static void write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::writeFile(path, bytes);
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string logText() { return read("./log.txt"); }

    std::filesystem::path dir;
};

// Little-endian field readers for checking file images.
inline uint32_t u32At(const std::string& b, size_t at) {
    // Each byte goes through unsigned char because a plain char of 0x80 or more may be negative
    // and would set the upper bits. The caller makes sure that at + 3 is inside the string.
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
inline uint16_t u16At(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
inline uint64_t u64At(const std::string& b, size_t at) {
    return static_cast<uint64_t>(u32At(b, at)) | (static_cast<uint64_t>(u32At(b, at + 4)) << 32);
}
// A zero-filled field of `width` bytes holding `text`.
inline std::string field(const std::string& text, size_t width) {
    std::string f = text;
    // resize pads or cuts: "Rize" in 17 bytes gets 13 zeros, while text longer than width loses
    // its end and has no terminator.
    f.resize(width, '\0');
    return f;
}

} // namespace recordtest
