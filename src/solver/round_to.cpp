#include "solver/round_to.h"
