// A fuzz target's input function run on its own, again and again on one input: what the headless device
// records must not pile up from one input to the next, or a long fuzzing run ends in its own growth.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/Host.h"
#include "host/headless/HeadlessGpu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INPUT\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file || input.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    size_t first = 0;
    for (int run = 1; run <= 20; ++run) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
        const auto& gpu = static_cast<const host::HeadlessGpu&>(host::gpu());
        const size_t recorded = gpu.records.size() + gpu.draws.size();
        std::printf("run %d: %zu records, %zu draws\n", run, gpu.records.size(), gpu.draws.size());
        if (run == 1) first = recorded;
        // The same input draws alike each time; a record that grows kept the runs before.
        else if (recorded > first) {
            std::fprintf(stderr, "run %d left %zu records and draws, the first %zu\n", run, recorded, first);
            return 1;
        }
    }
    return 0;
}
