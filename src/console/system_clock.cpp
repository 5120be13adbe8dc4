#include "console/system_clock.h"
