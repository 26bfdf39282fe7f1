// kvc: compiles a script source to bytecode (kvc SOURCE -o OUT.kvs|.kve|.kvb) or disassembles one
// (kvc -d IN.kvs|.kve|.kvb [-o OUT]). --kind stage|enemy|boss overrides the kind the extension gives.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "Compiler.h"

namespace {

// Returns 2, the exit code for command-line mistakes; reading, compiling and writing failures exit
// with 1.
int usage() {
    std::cerr << "usage: kvc SOURCE -o OUTPUT.kvs|.kve|.kvb [--kind stage|enemy|boss]\n"
                 "       kvc -d INPUT.kvs|.kve|.kvb [-o OUTPUT] [--kind stage|enemy|boss]\n";
    return 2;
}

// Binary mode keeps every byte as stored, which bytecode needs. An empty file counts as read and
// leaves `out` empty; false means only that the file would not open.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes beside the target and renames, so a failed build never leaves half a file.
bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".part";
    {
        // The inner block ends the stream's life before the rename, so buffered bytes are flushed
        // and the handle is closed by the time the target name refers to this file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string input, output, kindName;
    bool disassemble = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option missing its value, an unknown option or a second plain argument falls through
        // to usage().
        if (a == "-d") disassemble = true;
        else if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (a == "--kind" && i + 1 < argc) kindName = argv[++i];
        else if (!a.empty() && a[0] != '-' && input.empty()) input = a;
        else return usage();
    }
    // Only compiling needs -o; a disassembly without it goes to standard output.
    if (input.empty() || (!disassemble && output.empty())) return usage();

    kvc::Kind kind = kvc::Kind::Stage;
    // An explicit --kind wins, and the extension is looked at only when none was given. The name
    // examined is the bytecode file's: the input with -d, otherwise the output.
    if (kindName == "stage") kind = kvc::Kind::Stage;
    else if (kindName == "enemy") kind = kvc::Kind::Enemy;
    else if (kindName == "boss") kind = kvc::Kind::Boss;
    else if (!kindName.empty() || !kvc::kindFromName(disassemble ? input : output, kind)) {
        std::cerr << "kvc: cannot tell the script kind of '" << (disassemble ? input : output)
                  << "': name it .kvs, .kve or .kvb, or give --kind\n";
        return 2;
    }

    std::string bytes;
    if (!readFile(input, bytes)) {
        std::cerr << input << ": error: cannot read the file\n";
        return 1;
    }
    if (disassemble) {
        std::vector<uint32_t> words;
        // Only whole words are taken: 10 bytes give two words and the last 2 bytes are left out.
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            // Read as unsigned, or a byte of 0x80 and up would sign-extend and smear ones over the
            // higher bytes.
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
            words.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        }
        const std::string text = kvc::disassemble(words, kind);
        if (output.empty()) {
            std::cout << text;
        } else if (!writeFile(output, text)) {
            std::cerr << output << ": error: cannot write the file\n";
            return 1;
        }
        return 0;
    }

    std::vector<uint32_t> words;
    kvc::Diagnostic error;
    // The output is not touched before this succeeds, so a script with errors leaves an earlier
    // build in place.
    if (!kvc::compile(input, bytes, kind, words, error)) {
        std::cerr << error.text() << "\n";
        return 1;
    }
    std::string out;
    // Low byte first, the order the -d branch reads: 0x12345678 goes out as 78 56 34 12.
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(w >> (8 * k)));
    if (!writeFile(output, out)) {
        std::cerr << output << ": error: cannot write the file\n";
        return 1;
    }
    return 0;
}
