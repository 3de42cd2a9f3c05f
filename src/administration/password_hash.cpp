/*
 * Wraps libsodium's Argon2 password hashing. hashPassword makes a self-describing salted string,
 * and verifyPassword and passwordNeedsRehash read that string back. A value without an Argon2
 * prefix is treated as clear text. ensureSodium initialises the library before every library call.
 */
#include "password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace kestrin {

namespace {

void ensureSodium()
{
    // The function-local static runs sodium_init once per process. A failed initialisation is
    // remembered, so every later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not be initialised");
}

} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), size_t(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    // The encoded hash is ASCII and ends with a NUL inside the buffer, so the Latin-1 conversion
    // keeps it intact.
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    if (!isPasswordHash(stored))
        return password == stored; // legacy clear text: exact and case-sensitive
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), size_t(bytes.size())) ==
           0;
}

bool passwordNeedsRehash(const QString& stored)
{
    // Clear text always counts as needing a rehash, so it is replaced after the next successful
    // login.
    if (!isPasswordHash(stored))
        return true;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace kestrin
