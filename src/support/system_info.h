#pragma once
// What the error reports say about the machine.
#include <string>

namespace corvane {

// Number of logical processors online (at least 1).
int processor_count();

// "architecture-revision-level-processors": the architecture as the number
// error reports have always used (0 x86, 5 ARM, 9 x86-64, 12 ARM64, 0xffff
// unknown), the CPU's model and stepping as (model << 8 | stepping), its
// family, and processor_count().
std::string system_description();

}  // namespace corvane
