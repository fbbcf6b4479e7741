#pragma once
// Ed25519 key pairs and detached signatures made with the openssl command, as a maker makes them
// for the controller's update key.

#include "spawnedprogram.h"

#include <QDebug>
#include <QString>
#include <QStringList>

namespace signing {

inline bool openssl(const QStringList &arguments)
{
    const ProgramRun run = run_program(QStringLiteral("openssl"), arguments);
    if (run.exitCode != 0) {
        qWarning() << "openssl" << arguments << run.errors;
        return false;
    }
    return true;
}

/** A new key pair: the secret key at secret, its public key (PEM) at public_key. */
inline bool make_key_pair(const QString &secret, const QString &public_key)
{
    return openssl({"genpkey", "-algorithm", "ed25519", "-out", secret})
        && openssl({"pkey", "-in", secret, "-pubout", "-out", public_key});
}

/** Signs file with the secret key into file + ".sig". */
inline bool sign(const QString &secret, const QString &file)
{
    return openssl({"pkeyutl", "-sign", "-inkey", secret, "-rawin", "-in", file, "-out", file + ".sig"});
}

} // namespace signing
