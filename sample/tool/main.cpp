// samplegen: lays the sample game out into a program folder: the pictures,
// music, sounds and chip maps it makes, the committed text of sample/data/,
// and the first-run files (device.dat) where they are missing.
//
//   samplegen <program folder>   write every file that is missing or differs
//   samplegen --list             print the path of every file it lays out
#include <cstring>
#include <exception>
#include <iostream>

#include "sample/tool/Outputs.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        try {
            for (const auto& p : sample::LayOutPaths(sample::SourceDataFolder())) std::cout << p << '\n';
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "samplegen: " << e.what() << '\n';
            return 1;
        }
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: samplegen <program folder> | --list\n";
        return 2;
    }
    try {
        const int n = sample::LayOut(argv[1], sample::SourceDataFolder(), std::cout);
        std::cout << "samplegen: " << n << " files written\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "samplegen: " << e.what() << '\n';
        return 1;
    }
}
