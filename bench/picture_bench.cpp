// The picture reader on PNGs whose compressed data goes far past their last
// row: decoding costs what the rows cost, whatever the data claims.
#include <benchmark/benchmark.h>

#include "picture_files.h"
#include "platform/gdi/picture_reader.h"

namespace {

using platform::testing::Png;

platform::Rgba8 Grey(int x, int y) { return {std::uint8_t(x ^ y), std::uint8_t(x), std::uint8_t(y), 255}; }

// A side x side PNG, and MiB of zeros compressed after its rows.
void DecodePng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> png = Png(side, side, Grey, {.surplus_mib = static_cast<int>(state.range(1))});
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodePicture("bench.png", png));
  state.counters["file_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(DecodePng)->ArgNames({"side", "surplus_mib"})->Args({16, 0})->Args({16, 8192})->Args({1024, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
