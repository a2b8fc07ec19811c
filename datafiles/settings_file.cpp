#include "datafiles/settings_file.h"
