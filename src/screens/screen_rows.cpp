/*
 * Wipes the result rows one by one, skipping the rows between.
 */
#include "screens/screen_rows.h"

#include "console/center_text.h"

namespace quorvel {

void ClearResultRows(Screen& screen, std::int16_t topRow) {
  for (int k : {6, 8, 10, 12})
    BlankScreenRow(screen, topRow + k);
}

}  // namespace quorvel
