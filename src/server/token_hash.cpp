/*
 * Hashes text with OpenSSL's one-shot digest call and spells the bytes as hex, throwing StoreError
 * when hashing fails.
 */
#include "server/token_hash.h"

#include <openssl/evp.h>

#include "server/store.h"

namespace bv::server {

std::string sha256_hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw StoreError("storage: SHA-256 failed");
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0x0f gives "0f", and 32 bytes make 64 characters.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace bv::server
