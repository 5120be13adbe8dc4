#include "results/printer_channel.h"
