#include "harness/seams.h"
#include "math/math_fixtures.h"
#include "engines/engine_fixtures.h"
