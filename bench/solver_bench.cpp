// What one F10 costs the numeric core: the circle of a small triangle far from the origin and the
// three rounded result texts; and the elements of its curve, alone and with their texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "numeric/extended.h"
#include "numeric/extended_soft.h"
#include "solver/circle.h"
#include "solver/curve.h"
#include "solver/curve_text.h"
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

// The survey triangles with the circles the solver stored for them.
struct SolvedTriangle {
  Triangle points;
  CircleSolution circle;
};

std::vector<SolvedTriangle> SolvedSurveyTriangles() {
  std::vector<SolvedTriangle> solved;
  for (const Triangle& t : SurveyTriangles()) {
    solved.push_back({t, SolveCircle(t)});
  }
  return solved;
}

// The elements of one curve from its stored circle: what the panel and the batch add to a solve.
void CurveElementsOnly(benchmark::State& state) {
  const std::vector<SolvedTriangle> solved = SolvedSurveyTriangles();
  std::size_t i = 0;
  for (auto _ : state) {
    const SolvedTriangle& s = solved[i++ % solved.size()];
    benchmark::DoNotOptimize(CurveElementsOf(s.points, s.circle, AxisLabels::kNorthEast));
  }
}
BENCHMARK(CurveElementsOnly);

// The elements and every text the panel shows of them at 9 places.
void CurveElementsAndTexts(benchmark::State& state) {
  const std::vector<SolvedTriangle> solved = SolvedSurveyTriangles();
  std::size_t i = 0;
  for (auto _ : state) {
    const SolvedTriangle& s = solved[i++ % solved.size()];
    const std::optional<CurveElements> e =
        CurveElementsOf(s.points, s.circle, AxisLabels::kNorthEast);
    if (!e) {
      continue;
    }
    benchmark::DoNotOptimize(DegreesMinutesSecondsText(e->deltaDegrees, kDegreeSignUtf8));
    benchmark::DoNotOptimize(ElementNumberText(e->deltaDegrees, 9, NumberForm::kScreen));
    for (const double length : {e->arcLength, e->longChord, e->middleOrdinate}) {
      benchmark::DoNotOptimize(ElementNumberText(length, 9, NumberForm::kScreen));
    }
    if (e->tangent) {
      benchmark::DoNotOptimize(ElementNumberText(*e->tangent, 9, NumberForm::kScreen));
      benchmark::DoNotOptimize(ElementNumberText(*e->external, 9, NumberForm::kScreen));
    }
    benchmark::DoNotOptimize(BearingText(e->chordDirectionDegrees, kDegreeSignUtf8));
    benchmark::DoNotOptimize(DirectionNumberText(e->chordDirectionDegrees, 9, NumberForm::kScreen));
  }
}
BENCHMARK(CurveElementsAndTexts);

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
