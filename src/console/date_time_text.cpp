#include "console/date_time_text.h"
