// The file-name cipher: turns a name into another valid name of the same length.
//
// A character is replaced within its class (digits and signs, letters, and the same two among
// the upper half of Latin-1); all others, those forbidden in names among them, stay. Then the
// first 256 characters are shuffled. Like CryptBinBlock it has had no outside review and does
// not notice a wrong password.
#pragma once

#include <string>
#include <string_view>

#include "algorithms/crypto/secrets.h"

enum class NameLanes { Regular, Compact };

void CryptFileName(CryptDirection direction, std::string& name, std::string_view password,
                   NameLanes lanes = NameLanes::Regular);
