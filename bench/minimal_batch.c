/* The least program that does the work of quorvel --batch on a file of survey rows: the yardstick
 * for its speed on one core. It reads comma-separated rows of six plain numbers under a header
 * line, solves each by the same bisector equations in the 80-bit format, rounds the results to 4
 * places and writes each row with its centre, its radius and an empty error column, one write per
 * block. It takes nothing but such rows: no quotes, names, other separators or error rows. */
#define _GNU_SOURCE /* memrchr */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 256 * 1024, kPlaces = 4 };

static const double kPowers[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

/* Reads one plain number up to its comma or the end of the line; its value as the nearest double.
 */
static const char* ReadNumber(const char* p, double* value) {
  int negative = *p == '-';
  p += negative;
  uint64_t digits = 0;
  int count = 0, point = -1;
  for (;; ++p) {
    unsigned d = (unsigned)(*p - '0');
    if (d < 10) {
      digits = digits * 10 + d;
      ++count;
    } else if (*p == '.' && point < 0) {
      point = count;
    } else {
      break;
    }
  }
  double magnitude = (double)digits / kPowers[point < 0 ? 0 : count - point];
  *value = negative ? -magnitude : magnitude;
  return p;
}

/* A result rounded to the places, halves away from zero, as digits without trailing zeros. */
static char* WriteRounded(double x, char* out) {
  /* The whole part through double, exact below 2^53, without floorl's rounding-mode changes. */
  const long double m = 1e4L * fabsl((long double)x) + 0.5L;
  uint64_t u = (uint64_t)(int64_t)(double)m;
  if ((long double)u > m)
    --u;
  *out++ = ',';
  if (u == 0) {
    *out++ = '0';
    return out;
  }
  int places = kPlaces;
  while (places > 0 && u % 10 == 0) {
    u /= 10;
    --places;
  }
  char digits[24], *end = digits + sizeof digits, *first = end;
  do {
    *--first = (char)('0' + u % 10);
    u /= 10;
  } while (u != 0);
  int count = (int)(end - first), whole = count > places ? count - places : 0;
  if (x < 0)
    *out++ = '-';
  memcpy(out, first, (size_t)whole);
  out += whole;
  if (places > 0) {
    *out++ = '.';
    for (int zeros = places - count; zeros > 0; --zeros)
      *out++ = '0';
    memcpy(out, first + whole, (size_t)(count - whole));
    out += count - whole;
  }
  return out;
}

/* The circle through the points, by the first equation pair whose divisors are not zero. */
static int Solve(const double v[6], double* ca, double* cb, double* r) {
  const long double a1 = v[0], b1 = v[1], a2 = v[2], b2 = v[3], a3 = v[4], b3 = v[5];
  const long double ap2 = a2 - a1, ap3 = a3 - a1, bp2 = b2 - b1, bp3 = b3 - b1;
  const double k12 = (double)(((0 - ap2 * ap2) + (0 - bp2 * bp2)) / 2);
  const double k13 = (double)(((0 - ap3 * ap3) + (0 - bp3 * bp3)) / 2);
  const double k23 = (double)(((ap2 * ap2 - ap3 * ap3) + (bp2 * bp2 - bp3 * bp3)) / 2);
  long double dap, dbq, daq, dbp;
  double kp, kq;
  if (a1 - a2 != 0 && b1 - b3 != 0) {
    dap = a1 - a2, dbp = b1 - b2, daq = a1 - a3, dbq = b1 - b3, kp = k12, kq = k13;
  } else if (a1 - a2 != 0 && b2 - b3 != 0) {
    dap = a1 - a2, dbp = b1 - b2, daq = a2 - a3, dbq = b2 - b3, kp = k12, kq = k23;
  } else if (a1 - a3 != 0 && b1 - b2 != 0) {
    dap = a1 - a3, dbp = b1 - b3, daq = a1 - a2, dbq = b1 - b2, kp = k13, kq = k12;
  } else {
    return 0;
  }
  const double det = (double)(dap * dbq - daq * dbp);
  if (det == 0)
    return 0;
  const long double ra = (dbq * kp - dbp * kq) / det;
  const long double rb = (kq - daq * ra) / dbq;
  *ca = (double)(v[0] + ra);
  *cb = (double)(v[1] + rb);
  *r = (double)sqrtl(ra * ra + rb * rb);
  return 1;
}

int main(int argc, char** argv) {
  static char in[kBlock + 4096], out[3 * kBlock];
  FILE* file = argc > 1 ? fopen(argv[1], "rb") : stdin;
  if (file == NULL)
    return 2;
  const int fd = fileno(file);
  size_t held = 0;
  int header = 1;
  for (;;) {
    ssize_t n = read(fd, in + held, kBlock - held);
    if (n < 0)
      return 2;
    held += (size_t)n;
    char* last = memrchr(in, '\n', held);
    if (last == NULL)
      break;
    char *p = in, *o = out;
    while (p <= last) {
      char* line = p;
      char* end = memchr(p, '\n', (size_t)(last + 1 - p));
      p = end + 1;
      if (header) {
        header = 0;
        continue;
      }
      double v[6], ca, cb, r;
      const char* q = line;
      for (int i = 0; i < 6; ++i)
        q = ReadNumber(q, &v[i]) + 1;
      memcpy(o, line, (size_t)(end - line));
      o += end - line;
      if (Solve(v, &ca, &cb, &r)) {
        o = WriteRounded(ca, o);
        o = WriteRounded(cb, o);
        o = WriteRounded(r, o);
      } else {
        memcpy(o, ",,,", 3);
        o += 3;
      }
      *o++ = ',';
      *o++ = '\n';
    }
    if (write(STDOUT_FILENO, out, (size_t)(o - out)) != o - out)
      return 74;
    held -= (size_t)(last + 1 - in);
    memmove(in, last + 1, held);
    if (n == 0)
      break;
  }
  return 0;
}
