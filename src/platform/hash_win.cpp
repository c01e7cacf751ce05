#include "platform/hash.h"

#include <mutex>

#include "platform/scoped.h"

namespace {

// One provider context for the whole run: acquiring one loads and sets up the provider, which
// costs many times the hashing of a captured strip. Each Md5Hex only makes and drops a hash object.
std::mutex g_contextLock;
ScopedCryptContext g_context;

ScopedCryptContext AcquireHashContext() {
  // Empty names, not null: the default container of the default provider. Without a key
  // container (a fresh user profile) the verify-context form is the one that succeeds.
  HCRYPTPROV context = 0;
  if (CryptAcquireContextA(&context, "", "", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return ScopedCryptContext(context);
  if (CryptAcquireContextA(&context, "", "", PROV_RSA_FULL, 0)) return ScopedCryptContext(context);
  return ScopedCryptContext();
}

// A hash object of the held context; a context that no longer makes one is replaced once.
ScopedCryptHash CreateMd5Hash() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!g_context) g_context = AcquireHashContext();
    if (!g_context) return ScopedCryptHash();
    HCRYPTHASH hash = 0;
    if (CryptCreateHash(g_context.get(), CALG_MD5, 0, 0, &hash)) return ScopedCryptHash(hash);
    g_context.reset();
  }
  return ScopedCryptHash();
}

}  // namespace

std::string Md5Hex(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(g_contextLock);
  ScopedCryptHash hash = CreateMd5Hash();
  if (!hash) return std::string();
  if (!CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0)) {
    return std::string();
  }
  BYTE digest[16] = {};
  DWORD length = sizeof digest;
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &length, 0)) return std::string();
  return DigestToLowerHex(digest, length);
}

void ReleaseHashService() {
  std::lock_guard<std::mutex> lock(g_contextLock);
  g_context.reset();
}
