// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/TPasswordHash.h"

#include <QByteArray>

#include <sodium.h>

namespace {

bool ensureSodium(QString* error)
{
    // sodium_init returns a negative value only on failure; a repeated call is harmless.
    // MakeStored and Matches call this before any other libsodium call.
    if (sodium_init() < 0) {
        if (error) {
            *error = QStringLiteral("无法初始化密码加密库");
        }
        return false;
    }
    return true;
}

// Wipes the UTF-8 copy of a password once it is no longer needed.
struct TSecretBytes
{
    explicit TSecretBytes(const QString& text)
        : bytes(text.toUtf8())
    {
    }
    // Copies are deleted so that no second object shares the buffer this destructor wipes.
    ~TSecretBytes() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    TSecretBytes(const TSecretBytes&) = delete;
    TSecretBytes& operator=(const TSecretBytes&) = delete;
    QByteArray bytes;
};

} // namespace

bool TPasswordHash::IsHash(const QString& stored)
{
    // Matched by the prefix of the encoded string. Both Argon2 variants are accepted because
    // crypto_pwhash_str_verify checks either one.
    return stored.startsWith(u"$argon2id$") || stored.startsWith(u"$argon2i$");
}

bool TPasswordHash::MakeStored(const QString& password, QString* stored, QString* error)
{
    // An empty password is stored as an empty string, not as a hash, and no library call is made.
    if (password.isEmpty()) {
        stored->clear();
        return true;
    }
    if (!ensureSodium(error)) {
        return false;
    }
    const TSecretBytes secret(password);
    // The size includes the terminating zero, and the string is ASCII, so it is read back with
    // fromLatin1.
    char hash[crypto_pwhash_argon2id_STRBYTES];
    // The interactive limits keep a check well under a second on a show laptop.
    if (crypto_pwhash_argon2id_str(hash, secret.bytes.constData(), quint64(secret.bytes.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE)
        != 0) {
        if (error) {
            *error = QStringLiteral("内存不足，无法加密保存密码");
        }
        return false;
    }
    *stored = QString::fromLatin1(hash);
    return true;
}

bool TPasswordHash::Matches(const QString& stored, const QString& entered)
{
    if (stored.isEmpty()) {
        return entered.isEmpty();
    }
    // If the library cannot start, nothing matches, not even the right entry.
    if (!ensureSodium(nullptr)) {
        return false;
    }
    const TSecretBytes secret(entered);
    if (IsHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), secret.bytes.constData(), quint64(secret.bytes.size())) == 0;
    }
    // A plain value from an older file: compare digests so the time taken
    // does not tell how much of the entry was right.
    const TSecretBytes legacy(stored);
    // Both sides are hashed to the same fixed length, so sodium_memcmp compares equal-sized
    // buffers whatever the lengths of the stored and entered text.
    unsigned char a[crypto_generichash_BYTES];
    unsigned char b[crypto_generichash_BYTES];
    crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(legacy.bytes.constData()),
                       size_t(legacy.bytes.size()), nullptr, 0);
    crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(secret.bytes.constData()),
                       size_t(secret.bytes.size()), nullptr, 0);
    return sodium_memcmp(a, b, sizeof a) == 0;
}

bool TPasswordHash::ToStorable(const QString& loaded, QString* stored, QString* error)
{
    // Example: "" and a string starting with "$argon2id$" come back unchanged, while "1234" gets a
    // new salted hash.
    if (loaded.isEmpty() || IsHash(loaded)) {
        *stored = loaded;
        return true;
    }
    return MakeStored(loaded, stored, error);
}
