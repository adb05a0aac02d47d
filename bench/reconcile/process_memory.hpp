#pragma once

#include <fstream>
#include <string>

namespace quillmere::bench {

// A line of /proc/self/status in megabytes: "VmRSS" (now) or "VmHWM" (peak so far).
inline double process_megabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return 0;
}

}  // namespace quillmere::bench
