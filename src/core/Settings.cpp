/*
 * Reads and rewrites INI text line by line, matching section and key names without regard to case.
 * readInt() and writeString() use the same line parsers, so both act on the first matching key
 * found under the wanted section name. A write loads the lines, changes or adds one entry and
 * replaces the whole file through atomicfile. CustomOption loads its two fields this way when
 * constructed and writes them back in store().
 */
#include "core/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/AtomicFile.h"

namespace {
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool sameName(const std::string& a, const char* b) {
    std::string bs = b;
    if (a.size() != bs.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bs[i]))) return false;
    return true;
}

// The file's lines; false when something stands at that name but cannot be read (a missing file
// reads as empty).
bool readLines(const char* file, std::vector<std::string>* lines) {
    lines->clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // symlink_status() does not follow links, so a dangling link counts as unreadable rather
        // than as a missing file.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(file, error);
        return status.type() == std::filesystem::file_type::not_found;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Drops the CR of a CRLF line end; writeString() puts CRLF back on every line, also on
        // those that had a bare LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    // End of file ends the loop too; only bad() tells a read error from it.
    return !in.bad();
}

// "[NAME]" gives NAME; any other line gives nothing.
bool sectionName(const std::string& line, std::string* name) {
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = trim(t.substr(1, close - 1));
    return true;
}

// Splits at the first '=', so "A = b=c" gives A and "b=c". Blank lines, lines starting with ';'
// and lines without '=' are not key lines.
bool keyLine(const std::string& line, std::string* key, std::string* value) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = trim(t.substr(0, eq));
    *value = trim(t.substr(eq + 1));
    return true;
}
} // namespace

namespace settings {

uint32_t readInt(const char* section, const char* key, uint32_t defaultValue, const char* file) {
    std::vector<std::string> lines;
    readLines(file, &lines); // what could not be read gives the defaults
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (sectionName(line, &name)) {
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection || !keyLine(line, &k, &v) || !sameName(k, key)) continue;
        // Only a matching pair of quotes is removed; an opening quote without its partner stays
        // and makes the reading 0.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        // "KEY=" gives the default, whereas "KEY=abc" gives 0 below.
        if (v.empty()) return defaultValue;
        size_t i = 0;
        bool negative = false;
        if (v[0] == '-') {
            negative = true;
            i = 1;
        }
        uint32_t n = 0;
        // Stops at the first non-digit, so "12ab" gives 12. The unsigned arithmetic wraps, and
        // "-1" comes out as 4294967295.
        for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) n = n * 10u + static_cast<uint32_t>(v[i] - '0');
        return negative ? 0u - n : n;
    }
    return defaultValue;
}

bool writeString(const char* section, const char* key, const std::string& value, const char* file) {
    std::vector<std::string> lines;
    // Rewriting a file we could not read would keep only this key of it.
    if (!readLines(file, &lines)) return false;
    const std::string entry = std::string(key) + "=" + value;
    bool inSection = false, done = false;
    long sectionEnd = -1; // index after the last key line of the wanted section
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k, v;
        if (sectionName(lines[i], &name)) {
            inSection = sameName(name, section);
            // Points just below the header, so a section without key lines still has a place for
            // the new entry.
            if (inSection) sectionEnd = static_cast<long>(i) + 1;
            continue;
        }
        if (!inSection) continue;
        if (keyLine(lines[i], &k, &v)) {
            if (sameName(k, key)) {
                lines[i] = entry;
                done = true;
            }
            sectionEnd = static_cast<long>(i) + 1;
        }
    }
    if (!done) {
        if (sectionEnd >= 0) {
            // With the lines [A], x=1, a blank and [B], sectionEnd is 2: a new key of A goes above
            // the blank line, not below it.
            lines.insert(lines.begin() + sectionEnd, entry);
        } else {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        }
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return atomicfile::replace(file, text.data(), text.size());
}

uint32_t padRange(const char* key) {
    uint32_t v = readInt("CUSTOM", key, 333);
    // A negative entry ends at the upper limit: "-5" reads as 4294967291 and becomes 1000, while 0
    // becomes 1.
    return std::clamp<uint32_t>(v, 1, 1000);
}

uint32_t clampInitLife(uint32_t value) { return std::clamp<uint32_t>(value, 1, 5); }

} // namespace settings

// Only the lowest bit of BEEP counts, so 2 reads as 0 and 3 as 1.
CustomOption::CustomOption()
    : initLife(settings::clampInitLife(settings::readInt("OPTION", "INITLIFE", 3))),
      beep(settings::readInt("OPTION", "BEEP", 1) & 1u) {}

void CustomOption::store(uint32_t lives, uint32_t beepOn) {
    // Kept and written as passed; the limits of the constructor apply when the file is next read.
    initLife = lives;
    beep = beepOn;
    settings::writeString("OPTION", "INITLIFE", std::to_string(static_cast<int>(lives)));
    settings::writeString("OPTION", "BEEP", std::to_string(static_cast<int>(beepOn)));
}
