// The benchmark programs' main: the component types are registered before any benchmark runs.
#include <benchmark/benchmark.h>

#include "game/app/GameComponents.h"

int main(int argc, char** argv) {
    RegisterGameComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
