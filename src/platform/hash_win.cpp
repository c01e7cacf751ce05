#include "platform/hash.h"

#include "platform/scoped.h"

namespace {

ScopedCryptContext AcquireHashContext() {
  // Empty names, not null: the default container of the default provider. Without a key
  // container (a fresh user profile) the verify-context form is the one that succeeds.
  HCRYPTPROV context = 0;
  if (CryptAcquireContextA(&context, "", "", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return ScopedCryptContext(context);
  if (CryptAcquireContextA(&context, "", "", PROV_RSA_FULL, 0)) return ScopedCryptContext(context);
  return ScopedCryptContext();
}

}  // namespace

std::string Md5Hex(const std::string& bytes) {
  ScopedCryptContext context = AcquireHashContext();
  if (!context) return std::string();
  HCRYPTHASH rawHash = 0;
  if (!CryptCreateHash(context.get(), CALG_MD5, 0, 0, &rawHash)) return std::string();
  ScopedCryptHash hash(rawHash);
  if (!CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0)) {
    return std::string();
  }
  BYTE digest[16] = {};
  DWORD length = sizeof digest;
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &length, 0)) return std::string();
  return DigestToLowerHex(digest, length);
}
