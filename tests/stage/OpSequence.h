// How alike two compiled scripts are: the sequence of their statement and parameter words (literals
// and expression cells left out, so retuned numbers do not hide a copy), compared by the ratio of
// Python's difflib.SequenceMatcher (2 M / (|a| + |b|)), ported with its rule that in a sequence b of
// 200 or more entries an entry found more than |b| / 100 + 1 times is not used to seed a match.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace opsequence {

struct Cell {
    uint32_t op, arg;
};

// The cells of a compiled file, read as the interpreters read them: a literal and a goto take the
// next word as their argument. An unreadable file gives no cells.
inline std::vector<Cell> readCells(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint32_t> words;
    unsigned char b[4];
    while (in.read(reinterpret_cast<char*>(b), 4)) words.push_back(b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24);
    std::vector<Cell> cells;
    for (size_t i = 0; i < words.size(); ++i) {
        Cell c{words[i], words[i]};
        if ((c.op == 0x0000 || c.op == 0x0223) && i + 1 < words.size()) c.arg = words[++i];
        cells.push_back(c);
    }
    return cells;
}

// The ops of every cell that is not a literal or a part of an expression (below 0x0200).
inline std::vector<uint32_t> statementOps(const std::vector<Cell>& cells) {
    std::vector<uint32_t> ops;
    for (const Cell& c : cells)
        if (c.op >= 0x0200) ops.push_back(c.op);
    return ops;
}

// The file numbers that the spawn statements `op` (0x1001 enemy, 0x1002 boss) name: the literal
// after the first 0x4000 word that follows each of them. An enemy cell right after an order
// statement names the order's kind, not a script.
inline std::vector<uint16_t> spawnedNumbers(const std::vector<Cell>& cells, uint32_t op) {
    std::vector<uint16_t> numbers;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].op != op || (i > 0 && cells[i - 1].op == 0x3803)) continue;
        size_t j = i + 1;
        while (j < cells.size() && cells[j].op != 0x4000) ++j;
        if (j + 1 < cells.size() && cells[j + 1].op == 0x0000) numbers.push_back(static_cast<uint16_t>(cells[j + 1].arg));
    }
    return numbers;
}

class Matcher {
public:
    Matcher(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) : a(a), b(b) {
        for (size_t j = 0; j < b.size(); ++j) b2j[b[j]].push_back(j);
        if (b.size() >= 200) {
            const size_t ntest = b.size() / 100 + 1;
            for (auto it = b2j.begin(); it != b2j.end();) {
                if (it->second.size() > ntest) it = b2j.erase(it);
                else ++it;
            }
        }
    }

    double ratio() const {
        const size_t total = a.size() + b.size();
        return total ? 2.0 * static_cast<double>(matches()) / static_cast<double>(total) : 1.0;
    }

    // Sum of the sizes of the matching blocks.
    size_t matches() const {
        size_t sum = 0;
        std::vector<std::tuple<size_t, size_t, size_t, size_t>> queue{{0, a.size(), 0, b.size()}};
        while (!queue.empty()) {
            const auto [alo, ahi, blo, bhi] = queue.back();
            queue.pop_back();
            const auto [i, j, k] = longestMatch(alo, ahi, blo, bhi);
            if (k == 0) continue;
            sum += k;
            if (alo < i && blo < j) queue.emplace_back(alo, i, blo, j);
            if (i + k < ahi && j + k < bhi) queue.emplace_back(i + k, ahi, j + k, bhi);
        }
        return sum;
    }

private:
    std::tuple<size_t, size_t, size_t> longestMatch(size_t alo, size_t ahi, size_t blo, size_t bhi) const {
        size_t besti = alo, bestj = blo, bestsize = 0;
        std::unordered_map<size_t, size_t> j2len, next;
        for (size_t i = alo; i < ahi; ++i) {
            next.clear();
            const auto found = b2j.find(a[i]);
            if (found != b2j.end()) {
                for (const size_t j : found->second) {
                    if (j < blo) continue;
                    if (j >= bhi) break;
                    const auto prior = j > 0 ? j2len.find(j - 1) : j2len.end();
                    const size_t k = (prior != j2len.end() ? prior->second : 0) + 1;
                    next[j] = k;
                    if (k > bestsize) {
                        besti = i + 1 - k;
                        bestj = j + 1 - k;
                        bestsize = k;
                    }
                }
            }
            std::swap(j2len, next);
        }
        // Entries left out of the seeds may still extend a match.
        while (besti > alo && bestj > blo && a[besti - 1] == b[bestj - 1]) {
            --besti;
            --bestj;
            ++bestsize;
        }
        while (besti + bestsize < ahi && bestj + bestsize < bhi && a[besti + bestsize] == b[bestj + bestsize]) ++bestsize;
        return {besti, bestj, bestsize};
    }

    const std::vector<uint32_t>& a;
    const std::vector<uint32_t>& b;
    std::map<uint32_t, std::vector<size_t>> b2j;
};

inline double ratio(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) { return Matcher(a, b).ratio(); }

} // namespace opsequence
