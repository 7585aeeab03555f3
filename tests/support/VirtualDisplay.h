// The command prefix that runs a program under a virtual X display of its own.
#pragma once

#include <string>

#include <unistd.h>

namespace zbtest {

// xvfb-run's own search for a free display checks and then starts, so two tests starting at once
// from the same number can both pick it; each process starts its search at a number of its own.
inline std::string virtualDisplayCommand() {
    const int first = 100 + static_cast<int>(getpid() % 20000);
    return "xvfb-run -a -n " + std::to_string(first) + " -s '-screen 0 800x1000x24' ";
}

} // namespace zbtest
