#include "solver/circle.h"
