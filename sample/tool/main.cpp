// samplegen: makes the pictures, music and sounds of the sample game data
// and writes them into a program folder.
//
//   samplegen <program folder>   write every file that is missing or differs
//   samplegen --list             print the path of every file it makes
#include <cstring>
#include <exception>
#include <iostream>

#include "sample/tool/Outputs.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& o : sample::Outputs()) std::cout << o.path << '\n';
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: samplegen <program folder> | --list\n";
        return 2;
    }
    try {
        const int n = sample::WriteOutputs(argv[1], std::cout);
        std::cout << "samplegen: " << n << " of " << sample::Outputs().size() << " files written\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "samplegen: " << e.what() << '\n';
        return 1;
    }
}
