#pragma once
// The program installer on a USB stick ("update/update" of the stick folder) is code from outside:
// it is copied to the controller and run only when its detached Ed25519 signature
// ("update/update.sig") verifies against the controller's public key ("update_key.pem" of the data
// root).

#include <QByteArray>
#include <QString>

/** Largest installer taken from a stick, bytes. */
constexpr qint64 UPDATE_SIZE_MAX = qint64(256) << 20;

/** True when signature is an Ed25519 signature of data under the PEM public key at key_path. */
bool update_signature_valid(const QByteArray &data, const QByteArray &signature, const QString &key_path);

/** What taking the installer off the stick came to. */
enum class UpdateStaging {
    Staged,       ///< signed; written to the target, executable
    NoFile,       ///< no installer, or an empty one
    NotSigned,    ///< no key, no signature or one that does not verify: nothing written
    CopyFailed,   ///< unreadable, too large or not written
};

/** Checks the installer of stick_folder and, signed, writes it whole to target as an executable. */
UpdateStaging stage_update(const QString &stick_folder, const QString &target);
