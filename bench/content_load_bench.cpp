// How long the service takes to read and check a content pack at start (load_sound_content):
// the bundled pack, beside another pack given with BV_BASELINE_PACK (today's pack before the
// generated content, see bench/README.md), in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "server/content_loader.h"

namespace {

void load(benchmark::State& state, const std::filesystem::path& dir) {
  std::size_t questions = 0;
  for (auto _ : state) {
    auto pack = bv::server::load_sound_content(dir);
    questions = pack.question_count();
    benchmark::DoNotOptimize(questions);
  }
  state.counters["questions"] = static_cast<double>(questions);
}

void BM_LoadBundledPack(benchmark::State& state) { load(state, std::filesystem::path(BV_SOURCE_ROOT) / "content"); }
BENCHMARK(BM_LoadBundledPack)->Unit(benchmark::kMillisecond);

void BM_LoadBaselinePack(benchmark::State& state) {
  const char* dir = std::getenv("BV_BASELINE_PACK");
  if (dir == nullptr) {
    state.SkipWithError("set BV_BASELINE_PACK to a pack folder to compare with");
    return;
  }
  load(state, dir);
}
BENCHMARK(BM_LoadBaselinePack)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
