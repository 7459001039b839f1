#include "link/acad_link.h"
