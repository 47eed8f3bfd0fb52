#pragma once
// The program's version: the one number of the top CMakeLists.txt, shown by
// the title, the about box and --version and sent with the services' queries.
namespace corvane {

const char* program_version();

}  // namespace corvane
