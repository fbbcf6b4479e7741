#pragma once
// Programs from outside, the installer on a USB stick ("update/update" of the stick folder) and the
// program uploaded over the PC link, are taken only when their detached Ed25519 signature (the
// file's name with ".sig") verifies against the controller's public key ("update_key.pem" of the
// data root).

#include "files/outside_file.h"

#include <QByteArray>
#include <QString>

#include <functional>

/** Largest program or installer taken from outside, bytes. */
constexpr qint64 UPDATE_SIZE_MAX = qint64(256) << 20;

/** What checking a signature came to. */
enum class SignatureCheck {
    Valid,
    Invalid,     ///< no key, or a signature that does not verify
    Unchecked,   ///< stopped, or the check could not run
};

/** Whether signature is an Ed25519 signature of data under the PEM public key at key_path; why it
 *  is not, when given, in why. The check runs in a child process that stopped() ends at once: a
 *  quit does not wait for a large program's check. Logs nothing: it runs beside the loop. */
SignatureCheck check_update_signature(const QByteArray &data, const QByteArray &signature, const QString &key_path,
                                      QString *why = nullptr, const std::function<bool()> &stopped = {});

/** What reading a signed file came to. */
enum class SignedRead {
    Verified,     ///< read whole; its signature verifies
    NotSigned,    ///< no key, no signature or one that does not verify
    Unreadable,   ///< not read whole, larger than allowed, or its check stopped or could not run
};

/** Reads path once, whole and at most size_max bytes, into data and checks its signature
 *  (path + ".sig") against the update key: the bytes checked are the bytes the caller installs.
 *  data holds what was read also when the signature does not verify. Both are read only as
 *  regular files, the file at most size_max bytes: anything else (a FIFO or a device in their
 *  place) is refused unread, and so is a link as path itself unless links follows it; a reading
 *  or a check that stopped() ends (beside the loop, when its result is no longer wanted) is
 *  Unreadable. Why it was not verified goes to why; nothing is logged. */
SignedRead read_signed_file(const QString &path, qint64 size_max, QByteArray *data, QString *why,
                            const std::function<bool()> &stopped = {}, OutsideLinks links = OutsideLinks::Follow);

/** What taking the installer off the stick came to. */
enum class UpdateStaging {
    Staged,       ///< signed; written to the target, executable
    NoFile,       ///< no installer, or an empty one
    NotSigned,    ///< no key, no signature or one that does not verify: nothing written
    CopyFailed,   ///< unreadable, too large or not written
};

/** Checks the installer of stick_folder, a file of the stick itself (no link), and, signed,
 *  writes it whole to target as an executable. */
UpdateStaging stage_update(const QString &stick_folder, const QString &target);
