#pragma once
// A contract header that leaks a third-party library's header; the check must refuse it.
#include <cjson/cJSON.h>
