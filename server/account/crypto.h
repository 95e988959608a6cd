// Passwords, session tokens and secrets, all through libsodium.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludo::account {

// Calls sodium_init once; false when libsodium cannot start (the programs then refuse to run).
bool InitCrypto();

// An argon2id hash in libsodium's string form ("$argon2id$v=19$..."); nullopt when out of memory.
std::optional<std::string> HashPassword(std::string_view password, std::uint64_t opslimit, std::size_t memlimit);

// Whether `password` matches `hash` (a string from HashPassword). A malformed hash never matches.
bool VerifyPassword(std::string_view password, const std::string& hash);

// A new session token: 32 random bytes as 64 lower-case hex digits.
std::string NewToken();

// What the store keeps of a token: its BLAKE2b-256 digest in hex. The token itself is never stored.
std::string TokenDigest(std::string_view token);

// Equality of two secrets in time that depends only on their lengths.
bool SecretEquals(std::string_view a, std::string_view b);

// `length` characters drawn uniformly from `alphabet` (random e-pin codes and generated passwords).
std::string RandomText(std::size_t length, std::string_view alphabet);

}  // namespace ludo::account
