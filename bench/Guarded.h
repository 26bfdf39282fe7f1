// A benchmark registered through guarded<> turns a failure of the game's code into that benchmark's
// error: it is reported under the benchmark's name and fails the CI run, and the benchmarks after it
// still run and print their figures.
#pragma once
#include <benchmark/benchmark.h>

#include <exception>

#include "core/Exception.h"

namespace bench {

template <void (*Body)(benchmark::State&)>
void guarded(benchmark::State& state) {
    try {
        Body(state);
    } catch (const VKT::CException& e) {
        state.SkipWithError(e.getMessage().c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    } catch (const char* text) { // the device's start-up failures are thrown as plain text
        state.SkipWithError(text);
    } catch (...) {
        state.SkipWithError("an exception of no known kind");
    }
}

} // namespace bench

// BENCHMARK for a body run through guarded<>, under the body's own name.
#define QS_BENCHMARK(body) BENCHMARK(bench::guarded<body>)->Name(#body)
