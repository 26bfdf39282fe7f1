/*
 * Appends entries to one log file, whose path comes from logPath(). The writeLog overloads turn
 * null into empty text and note whether a line feed already ends it; append() then opens, writes
 * and closes the file. writeLogStamp() truncates the file, so it has to run before the entries a
 * run wants to keep. When the file cannot be opened, the text is dropped silently.
 */
#include "core/Log.h"

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>

#include "core/TextCodec.h"

namespace {
std::string& logPath() {
    // Built on first use, so static initialisers in other files can already log.
    static std::string path = "./log.txt";
    return path;
}

// Text mode as the game knew it: every line feed is stored as CR LF.
void writeText(std::FILE* f, const std::string& text) {
    for (char c : text) {
        if (c == '\n') std::fputc('\r', f);
        std::fputc(static_cast<unsigned char>(c), f);
    }
}

void append(const std::string& text, bool endsWithLineFeed) {
    std::FILE* f = std::fopen(logPath().c_str(), "ab");
    if (!f) return;
    writeText(f, text);
    // Completes the line only where needed: "a" and "a\n" are both stored as a, CR, LF.
    if (!endsWithLineFeed) writeText(f, "\n");
    std::fclose(f);
}
} // namespace

namespace logfile {
const char* path() { return logPath().c_str(); }
void setPath(const char* p) { logPath() = p; }
}

void writeLog(const char* text) {
    std::string s = text ? text : "";
    bool lf = !s.empty() && s.back() == '\n';
    append(s, lf);
}

void writeLog(std::string text) { writeLog(text.c_str()); }

void writeLog(const wchar_t* text) {
    std::wstring w = text ? text : L"";
    bool lf = !w.empty() && w.back() == L'\n';
    append(textcodec::wideToCp932(w), lf);
}

void writeLogEnd() {
    std::FILE* f = std::fopen(logPath().c_str(), "ab");
    if (!f) return;
    writeText(f, "====End of Log====\n");
    std::fclose(f);
}

void writeLogStamp() {
    std::FILE* f = std::fopen(logPath().c_str(), "wb");
    if (!f) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char line[64];
    std::snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d\n", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    writeText(f, line);
    std::fclose(f);
}
