// Compares us with the gzip program, which only the native build can start.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "algorithms/gzip/gzip.h"
#include "samples.h"

namespace {

Bytes RunGzip(const std::string& options, const Bytes& input) {
    const std::string path = testing::TempDir() + "gzip_test_" + std::to_string(getpid());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // gzip opens it.
    std::ofstream(path, std::ios::binary) << AsText(input);
    FILE* pipe = popen(("gzip -cn " + options + " < " + path).c_str(), "r");
    Bytes output;
    // An int keeps the byte 0xFF distinct from EOF.
    for (int c; (c = fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(pclose(pipe), 0);
    std::filesystem::remove(path);
    return output;
}

TEST(GzipProgram, AgreesWithUsInBothDirections) {
    constexpr size_t kHeaderSize = 10;
    for (const auto& [name, bytes] : Samples()) {
        for (const int level : {1, 3, 4, 6, 9}) {
            SCOPED_TRACE(testing::Message() << name << " at level " << level);
            const Bytes ours = GzipBuffer(bytes, {.level = level, .name = "x"});
            const Bytes theirs = RunGzip("-" + std::to_string(level), bytes);
            EXPECT_TRUE(RunGzip("-d", ours) == bytes);

            const GunzipResult result = GunzipBuffer(theirs);
            EXPECT_EQ(result.message, "");
            EXPECT_TRUE(result.bytes == bytes);

            // With -n their header has no name, so their blocks start after 10 bytes; ours start
            // after 12, past "x" and its zero. From there on blocks, checksum and length must
            // agree byte for byte.
            EXPECT_TRUE(AsText(ours).substr(kHeaderSize + sizeof "x") ==
                        AsText(theirs).substr(kHeaderSize));
        }
    }
}

}  // namespace

#endif
