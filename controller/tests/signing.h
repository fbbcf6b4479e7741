#pragma once
// Ed25519 key pairs and detached signatures made with the openssl command, as a maker makes them
// for the controller's update key.

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace signing {

inline bool openssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << "openssl" << arguments << process.readAllStandardError();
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
