#include "editor/edit_field.h"
