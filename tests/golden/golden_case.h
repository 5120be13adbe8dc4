#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/circle.h"

namespace quorvel::golden {

// The six entry texts of one triangle, in field order.
using Entries = std::array<std::string, 6>;

// The places the batch output is recorded at.
inline constexpr std::int16_t kBatchPlaces[] = {0, 9};

// The bits of a double, as 16 hexadecimal digits.
std::string Hex(double x);

// The entries, each followed by a tab: how a line of a golden file begins.
std::string EntriesColumns(const Entries& entries);
// The points the entries read as.
Triangle PointsOf(const Entries& entries);

// One line of the golden file: the entries, then what the solver stored (the outcome and the
// exact doubles of the determinant, the centre and the radius), then the three texts the results
// screen and the report show at every places from 0 to 9. Fields are separated by tabs.
std::string TriangleLine(const Entries& entries);
// The entries at the start of a line of the golden file.
Entries EntriesOf(const std::string& line);

// The triangles as a batch input: one line each, the entries separated by commas.
std::string BatchInput(const std::vector<Entries>& triangles);
// What quorvel --batch --places=P (and --curve when asked for) writes on its standard output for
// that input, run in this process.
std::string BatchOutput(const std::string& input, std::int16_t places, bool curve = false);

}  // namespace quorvel::golden
