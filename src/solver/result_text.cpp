#include "solver/result_text.h"
