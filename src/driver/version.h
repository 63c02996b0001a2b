#pragma once

// The version lives below every layer, for the learning files name the program too.
#include "platform/version.h"
