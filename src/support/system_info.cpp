/*
 * Builds the machine summary for error reports from uname, the first processor's block of
 * /proc/cpuinfo and the online processor count, falling back to the unknown code, zeros or one
 * processor.
 */
#include "support/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "support/text.h"

namespace corvane {
namespace {

unsigned architecture_code() {
    utsname name{};
    if (::uname(&name) != 0) return 0xffff;
    std::string_view machine = name.machine;
    if (machine == "x86_64") return 9;
    if (machine == "aarch64" || machine == "arm64") return 12;
    // Checked after arm64, so that name gets 12 rather than 5.
    if (starts_with(machine, "arm")) return 5;
    // Matches names like i386 or i686.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return 0;
    return 0xffff;
}

// The first processor's "cpu family", "model" and "stepping"; 0 where absent.
struct CpuIdentity {
    unsigned family = 0, model = 0, stepping = 0;
};

CpuIdentity read_cpu_identity() {
    CpuIdentity identity;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    // The first empty line ends the first processor's block, so later processors are not read.
    while (std::getline(cpuinfo, line) && !line.empty()) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string_view key = trim(std::string_view(line).substr(0, colon));
        unsigned value = static_cast<unsigned>(std::strtoul(line.c_str() + colon + 1, nullptr, 10));
        // Exact matching keeps the "model name" line from setting model.
        if (key == "cpu family") identity.family = value;
        else if (key == "model") identity.model = value;
        else if (key == "stepping") identity.stepping = value;
    }
    return identity;
}

}  // namespace

int processor_count() {
    long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

std::string system_description() {
    CpuIdentity cpu = read_cpu_identity();
    char text[64];
    // E.g. model 158, stepping 10, family 6 and 8 processors on x86-64 give "9-40458-6-8", since
    // 158 << 8 | 10 = 40458.
    std::snprintf(text, sizeof text, "%u-%u-%u-%lu", architecture_code(),
                  ((cpu.model & 0xff) << 8) | (cpu.stepping & 0xff), cpu.family,
                  static_cast<unsigned long>(processor_count()));
    return text;
}

}  // namespace corvane
