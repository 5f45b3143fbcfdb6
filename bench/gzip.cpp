// bench_gzip <file> <level>: prints the seconds for compressing the file and for unpacking it.
#include "algorithms/gzip/gzip.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "timing.h"

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> data(std::istreambuf_iterator<char>(file), {});

    std::vector<uint8_t> member;
    GunzipResult result;
    std::printf("%f\n",
                BestTime([&] { member = GzipBuffer(data, {.level = std::atoi(argv[2])}); }));
    std::printf("%f\n", BestTime([&] { result = GunzipBuffer(member); }));
    return result.bytes == data ? 0 : 1;
}
