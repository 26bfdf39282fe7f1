// The text log ./log.txt: CP932 text with CRLF line ends, one entry a line, opened and closed per entry
// so that it is complete on disk even when the program is killed.
#pragma once
#include <string>

void writeLog(const char* text);
void writeLog(std::string text);
// File names of the sound objects arrive as wide text; converted to the log's code page.
void writeLog(const wchar_t* text);
void writeLogEnd();
// Truncates the log and writes the start-up time stamp.
void writeLogStamp();

namespace logfile {
// The log's path; tests point it elsewhere.
const char* path();
void setPath(const char* path);
}
