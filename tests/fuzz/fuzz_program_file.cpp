// Any bytes as a firmware program file: the reader and the count that runs
// before anything is sent neither crash nor read past what they were given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "vantrel/firmware/program_file.h"

namespace {

// One file for the whole run, rewritten with every input.
const std::string& InputFile() {
    static const std::string path = [] {
        std::string name = "/tmp/fuzz_program_file.XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) std::abort();
        close(fd);
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& path = InputFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    (void)vantrel::CountProgramFile(path);
    vantrel::ProgramFileReader reader;
    if (!reader.Open(path)) return 0;
    uint8_t character = 0;
    std::size_t characters = 0;
    while (reader.Next(character) == vantrel::ProgramFileReader::Read::kCharacter) {
        // A CR LF pair comes out as one line feed: never more characters than bytes.
        if (++characters > size) std::abort();
    }
    return 0;
}
