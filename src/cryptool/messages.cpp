#include "cryptool/messages.h"

#include <string>

#include "cryptool/file_names.h"

namespace {

constexpr char kVersion[] = "1.02";
constexpr char kVersionDate[] = "2020-04-16";

constexpr char kUsage[] =
    R"(
Usage: %s {-e|-d} [-p <password>] { [-o <output filename>] <file> }
 or  : %s <command> [<switches>...] [<file> ...]

<Commands>
  -d : Decrypt file(s)
  -e : Encrypt file(s)
  -fr : Rename file(s)
  -h : Help text
  -t[{blocknumber}] : Test encryption
  -v : Show version

<Switches>
  -o{output filename} : Set output filename
     Caution: if -o or -fn is missing input file(s) will be overwritten!
  -p{Password} : Set Password
  -r : Randomized encryption
  -k : Keep file size (not possible together with -r)
  -b{number} : First block number, -1 from size, -2 (-3): from (encr.) name
)"
    "  -f{number} : Set some flag bits, 1 hide time, 4 no cache, 16 force ext. \n"
    R"(  -fn : Use file name encription
  -fnp={Password} : Different Password for file name encription
  -fne : Encrypt output filename
  -fnd : Decrypt output filename
  -fni : Encrypt input filename
  -fep={prefix} : filename encryption prefix
  -fes={suffix} : filename encryption suffix

Example:
echo >test.txt pi=3.1415926535897932
zq3 -e -p 907381 test.txt
type test.txt
zq3 -d -p 907381 test.txt
type test.txt
zq3 -e -r -fn -p 907381 test.txt
del test.txt
zq3 -d -fn -p 907381 "%s"
type test.txt

)";

// "test.txt" under the password of the example.
constexpr char kExampleName[] = "IID}yJMw";

std::string g_ProgramName = "CryptZQ3";

}  // namespace

void SetProgramPath(std::string_view path) {
    const std::string_view name = path.substr(NamePartStart(path));
    if (!name.empty()) g_ProgramName = name;
}

void PrintUsage() {
    std::fprintf(stderr, kUsage, g_ProgramName.c_str(), g_ProgramName.c_str(), kExampleName);
}

void PrintVersion() {
    std::fprintf(stderr, "\n%s version %s (%s)\n\n", g_ProgramName.c_str(), kVersion, kVersionDate);
}

bool Fail(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    return false;
}
