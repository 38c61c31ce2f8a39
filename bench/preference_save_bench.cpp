// How long the frame loop waits on the preference store while its file is large (10 MB) and
// the writer is busy with it: a change every frame, then (Arg 1) a save asked for at once, as the
// car catalogue and the daily reward do. Prints the median, 99th percentile and worst wait of
// the frame thread in milliseconds; the target is a worst wait under 1 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_store.h"

using namespace lr;
namespace fs = std::filesystem;

namespace {

void BM_FrameWaitOnPreferenceStore(benchmark::State& state) {
    const bool save = state.range(0) != 0;
    fs::path dir = fs::temp_directory_path() / "lanerush-preference-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        PreferenceStore store(dir / "preferences.json");
        // 10 MB of saved state: a thousand 10 kB strings.
        for (int i = 0; i < 1000; ++i)
            store.SetString("entry" + std::to_string(i), std::string(10 * 1024, 'a' + i % 26));
    }
    std::vector<double> waits;
    {
        PreferenceStore store(dir / "preferences.json");
        int frame = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            store.SetInt("TARNBY_COINS", ++frame);
            if (save) store.Save();
            waits.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            // The rest of a 60 Hz frame, during which the writer gets on with the file.
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            state.ResumeTiming();
        }
    }
    std::sort(waits.begin(), waits.end());
    auto at = [&](double q) { return waits[static_cast<size_t>(q * (waits.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = waits.back();
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameWaitOnPreferenceStore)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
