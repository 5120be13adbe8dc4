#include "solver/power.h"
