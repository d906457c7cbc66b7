#pragma once
// Qt-free, so it lives in platform/; kept here for the includes written before.
#include "platform/ExceptionHooks.h"
