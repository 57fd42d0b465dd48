#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ixen_fuzz {

// The fuzzer's bytes as a command line: arguments separated by line feeds.
inline std::vector<std::string> SplitArguments(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() || args.empty()) args.push_back(current);
    return args;
}

}  // namespace ixen_fuzz
