#include "platform/sdl/sdl_host.h"
