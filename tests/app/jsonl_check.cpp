// jsonl_check FILE [MIN_LINES]: exit 0 when every line of FILE is one JSON object and
// there are at least MIN_LINES of them; otherwise name the first bad line, exit 1.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: jsonl_check FILE [MIN_LINES]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be opened\n";
        return 1;
    }
    long count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) {
            std::cerr << argv[1] << ": line " << count << " is not one JSON object: " << line
                      << "\n";
            return 1;
        }
    }
    long least = argc > 2 ? std::atol(argv[2]) : 1;
    if (count < least) {
        std::cerr << argv[1] << ": " << count << " line(s), wanted at least " << least << "\n";
        return 1;
    }
    std::cout << argv[1] << ": " << count << " JSON line(s)\n";
    return 0;
}
