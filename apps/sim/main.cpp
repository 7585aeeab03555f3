// zembrilo-sim's entry: options, then the script from a file or standard input, or the level checker.
#include "Simulator.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Simulator::Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string script;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--check") {
            std::vector<std::string> files(args.begin() + static_cast<long>(i) + 1, args.end());
            if (files.empty()) {
                std::cerr << "--check needs at least one level file\n";
                return Simulator::kBadScript;
            }
            return Simulator::check(files, std::cout);
        }
        if (a == "--skip-quiet") {
            options.m_bSkipQuietFrames = true;
        } else if ((a == "--assets" || a == "--store") && i + 1 < args.size()) {
            (a == "--assets" ? options.m_strAssets : options.m_strStore) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "unknown option " << a << "\n"
                      << "usage: zembrilo-sim [--assets DIR] [--store PATH] [--skip-quiet] [SCRIPT] | --check FILE...\n";
            return Simulator::kBadScript;
        } else if (script.empty()) {
            script = a;
        } else {
            std::cerr << "only one script can be given\n";
            return Simulator::kBadScript;
        }
    }
    Simulator sim(options);
    if (script.empty()) {
        return sim.run(std::cin, std::cout, std::cerr);
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "cannot read the script " << script << "\n";
        return Simulator::kBadScript;
    }
    return sim.run(in, std::cout, std::cerr);
}
