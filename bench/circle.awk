# The circle through three points, by the same bisector equations and choice of equation pair
# as quorvel, in awk's doubles, printed to 4 places: the yardstick for quorvel --batch.
BEGIN { FS = "," }
NR == 1 { next }
{
  a1 = $1 + 0; b1 = $2 + 0; a2 = $3 + 0; b2 = $4 + 0; a3 = $5 + 0; b3 = $6 + 0
  k12 = ((a1 * a1 - a2 * a2) + (b1 * b1 - b2 * b2)) / 2
  k13 = ((a1 * a1 - a3 * a3) + (b1 * b1 - b3 * b3)) / 2
  k23 = ((a2 * a2 - a3 * a3) + (b2 * b2 - b3 * b3)) / 2
  if (a1 != a2 && b1 != b3) {
    det = (a1 - a2) * (b1 - b3) - (a1 - a3) * (b1 - b2)
    if (det == 0) { print $1 "," $2 "," $3 "," $4 "," $5 "," $6 ",,,"; next }
    ca = ((b1 - b3) * k12 - (b1 - b2) * k13) / det
    cb = (k13 - (a1 - a3) * ca) / (b1 - b3)
  } else if (a1 != a2 && b2 != b3) {
    det = (a1 - a2) * (b2 - b3) - (a2 - a3) * (b1 - b2)
    if (det == 0) { print $1 "," $2 "," $3 "," $4 "," $5 "," $6 ",,,"; next }
    ca = ((b2 - b3) * k12 - (b1 - b2) * k23) / det
    cb = (k23 - (a2 - a3) * ca) / (b2 - b3)
  } else if (a1 != a3 && b1 != b2) {
    det = (a1 - a3) * (b1 - b2) - (a1 - a2) * (b1 - b3)
    if (det == 0) { print $1 "," $2 "," $3 "," $4 "," $5 "," $6 ",,,"; next }
    ca = ((b1 - b2) * k13 - (b1 - b3) * k12) / det
    cb = (k12 - (a1 - a2) * ca) / (b1 - b2)
  } else {
    print $1 "," $2 "," $3 "," $4 "," $5 "," $6 ",,,"
    next
  }
  r = sqrt((a1 - ca) * (a1 - ca) + (b1 - cb) * (b1 - cb))
  printf "%s,%s,%s,%s,%s,%s,%.4f,%.4f,%.4f\n", $1, $2, $3, $4, $5, $6, ca, cb, r
}
