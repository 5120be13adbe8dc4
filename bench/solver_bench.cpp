// What one F10 costs the numeric core: the circle of a small triangle far from the origin and the
// three rounded result texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include "numeric/extended.h"
#include "numeric/extended_soft.h"
#include "solver/circle.h"
#include "solver/result_text.h"

namespace quorvel {
namespace {

// Survey-like triangles: UTM metres, sides of up to a kilometre, millimetre entries.
std::vector<Triangle> SurveyTriangles() {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> northing(5000000, 5100000);
  std::uniform_real_distribution<double> easting(400000, 600000);
  std::uniform_real_distribution<double> offset(-500, 500);
  std::vector<Triangle> triangles(1024);
  for (Triangle& t : triangles) {
    const double n = northing(random), e = easting(random);
    for (Point& p : t) {
      p = {std::round((n + offset(random)) * 1000) / 1000,
           std::round((e + offset(random)) * 1000) / 1000};
    }
  }
  return triangles;
}

void SolveAndFormat(benchmark::State& state) {
  const std::vector<Triangle> triangles = SurveyTriangles();
  std::size_t i = 0;
  for (auto _ : state) {
    const CircleSolution solution = SolveCircle(triangles[i++ % triangles.size()]);
    benchmark::DoNotOptimize(FormatRounded(solution.centerA, 9));
    benchmark::DoNotOptimize(FormatRounded(solution.centerB, 9));
    benchmark::DoNotOptimize(FormatRounded(solution.radius, 9));
  }
}
BENCHMARK(SolveAndFormat);

void SolveOnly(benchmark::State& state) {
  const std::vector<Triangle> triangles = SurveyTriangles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveCircle(triangles[i++ % triangles.size()]));
  }
}
BENCHMARK(SolveOnly);

}  // namespace
}  // namespace quorvel

// The extended type in the context, so that a run of a software build reads apart from a native
// one beside it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext(
      "extended", std::is_same_v<quorvel::Extended, quorvel::SoftExtended> ? "software" : "x87");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
