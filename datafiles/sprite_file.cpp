#include "datafiles/sprite_file.h"
