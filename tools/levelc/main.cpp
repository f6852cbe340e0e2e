// levelc SOURCE.tmx OUT.bin   compile a level source into its object file
// levelc --dump FILE.bin      print an object file's records as text
// levelc --coverage FOLDER    the record types and enemy classes each level of the folder
//                             uses, and those none uses (exit status 1 if any)
#include "levelformat/LevelFile.h"
#include "levelformat/LevelSource.h"
#include "tools/levelc/LevelCoverage.h"
#include "tools/levelc/RecordText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

int usage() {
    std::fprintf(stderr, "usage: levelc SOURCE.tmx OUT.bin\n       levelc --dump FILE.bin\n"
                         "       levelc --coverage FOLDER\n");
    return 2;
}

int dump(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "levelc: %s cannot be read\n", path);
        return 1;
    }
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    const auto records = LevelFile::parse(data);
    std::printf("# %s: %zu records\n", path, records.size());
    for (const auto& r : records) {
        std::printf("%s\n", recordToText(r).c_str());
    }
    return 0;
}

int coverage(const char* folder) {
    const auto coverage = LevelCoverage::ofFolder(folder);
    std::printf("%s", coverage.report().c_str());
    return coverage.complete() ? 0 : 1;
}

int compile(const char* source, const char* output) {
    const auto result = LevelSource::compileFile(source);
    for (const auto& w : result.warnings) {
        std::fprintf(stderr, "levelc: warning: %s\n", w.c_str());
    }
    if (!result.ok()) {
        std::fprintf(stderr, "levelc: error: %s\n", result.error.c_str());
        return 1;
    }
    const auto bytes = LevelFile::write(result.records);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "levelc: error: %s cannot be written\n", output);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--dump") {
        return dump(argv[2]);
    }
    if (argc == 3 && std::string_view(argv[1]) == "--coverage") {
        return coverage(argv[2]);
    }
    if (argc == 3) {
        return compile(argv[1], argv[2]);
    }
    return usage();
}
