// Encrypts and decrypts whole files, in Quodra's own block format or as AES Crypt streams.
//
// Both work through buffers of a fixed size. An output that could not be completed is deleted,
// unless it is the input itself, which is recognised however its path is spelled. A file that was
// there under the output's name is replaced only once the result is complete, and until then the
// result grows beside it (file_replacement.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "algorithms/crypto/aes/aes_crypt_stream.h"
#include "algorithms/crypto/files/block_file.h"
#include "algorithms/crypto/secrets.h"
#include "algorithms/keep_going.h"

enum class FileCryptStatus { Ok, InputNotOpened, OutputNotOpened, Incomplete };

struct FileCryptOutcome {
    FileCryptStatus status = FileCryptStatus::Ok;
    // 0 if the password or the content is at fault. Beside Ok: why the output could not be dated.
    uint32_t windowsError = 0;
};

// Both ask `keepGoing` before each read, and when it gives up they fail as Incomplete and delete
// the output. A file that is encrypted in place is always finished, as half of it would be lost.

// The block format. Input and output may be one file.
FileCryptOutcome FileCrypt7056Bit(Flags<FileCrypt> flags, const std::string& input,
                                  const std::string& output, std::string_view password,
                                  BlockNumbering numbering, const KeepGoing& keepGoing = nullptr);

// AES Crypt streams, which cannot be written in place. The extension goes with a raw key only.
FileCryptOutcome AesCryptFile(CryptDirection direction, const std::string& input,
                              const std::string& output, const AesCryptKey& key,
                              ByteView extension = {}, const KeepGoing& keepGoing = nullptr);

// The same encryption between any two streams, with its random values from the system.
bool AesCryptEncrypt(const ByteSource& in, const ByteSink& out, const AesCryptKey& key,
                     ByteView extension);

FileCryptOutcome ReadAesCryptFileExtension(const std::string& path,
                                           std::vector<uint8_t>& extension);
