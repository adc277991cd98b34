// samplegen: lays the sample game out into a program folder: the pictures,
// music, sounds and chip maps it makes, the committed text of sample/data/,
// and the first-run files (device.dat) where they are missing.
//
//   samplegen <program folder> [<data folder>]
//                                write every file that is missing or differs
//   samplegen --list [<data folder>]
//                                print the path of every file it lays out
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "sample/tool/Outputs.h"

int main(int argc, char** argv) {
    // The committed data of the source tree samplegen was built from,
    // unless a data folder is named.
    const bool list = argc >= 2 && std::strcmp(argv[1], "--list") == 0;
    if (argc < 2 || argc > 3 || (!list && argv[1][0] == '-')) {
        std::cerr << "usage: samplegen <program folder> [<data folder>] | --list [<data folder>]\n";
        return 2;
    }
    const std::filesystem::path data = argc == 3 ? std::filesystem::path(argv[2]) : sample::SourceDataFolder();
    try {
        if (list) {
            for (const auto& p : sample::LayOutPaths(data)) std::cout << p << '\n';
            return 0;
        }
        const int n = sample::LayOut(argv[1], data, std::cout);
        std::cout << "samplegen: " << n << " files written\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "samplegen: " << e.what() << '\n';
        return 1;
    }
}
