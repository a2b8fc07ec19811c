#include "datafiles/score_file.h"
