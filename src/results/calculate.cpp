#include "results/calculate.h"
