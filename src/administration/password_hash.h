#pragma once

#include <QString>

namespace kestrin {

// Salted password hashes (Argon2id through libsodium) for TBL_USER.USER_PASSWORD.
//
// Databases filled by older tools hold passwords in clear text; such a value is
// recognised because it does not look like a hash, and is compared exactly.
QString hashPassword(const QString& password);

// True when the stored value is one of our hashes rather than legacy clear text.
bool isPasswordHash(const QString& stored);

// Checks a typed password against the stored value (hash or legacy clear text).
bool verifyPassword(const QString& password, const QString& stored);

// True when a stored value should be replaced by a fresh hash after a successful login.
bool passwordNeedsRehash(const QString& stored);

} // namespace kestrin
