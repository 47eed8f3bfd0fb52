#include "support/unique_handle.h"
#include "support/result.h"
