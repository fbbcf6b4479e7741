#include "files/program_update.h"

#include "files/save_whole_file.h"
#include "hw/dataroot.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// The key's file, read whole; a key file is a few hundred bytes.
QByteArray small_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return {};
    return file.readAll();
}

} // namespace

bool update_signature_valid(const QByteArray &data, const QByteArray &signature, const QString &key_path,
                            QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QByteArray pem = small_file(key_path);
    if (pem.isEmpty())
        return fail(QStringLiteral("no update key: ") + key_path);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return fail(QStringLiteral("update key is no Ed25519 public key: ") + key_path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return fail(QStringLiteral("no Ed25519 verifier"));
    if (EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                         size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                         size_t(data.size()))
        != 1)
        return fail(QStringLiteral("the signature does not verify"));
    return true;
}

SignedRead read_signed_file(const QString &path, qint64 size_max, QByteArray *data, QString *why,
                            const std::function<bool()> &stopped)
{
    QFile file(path);
    if (file.size() > size_max) {
        *why = QStringLiteral("%1 too large: %2 bytes").arg(path).arg(file.size());
        return SignedRead::Unreadable;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return SignedRead::Unreadable;
    }
    const qint64 size = file.size();
    // What the file grew by since its size was taken is not read. Read a piece at a time, so that
    // a reading no longer wanted ends at once.
    constexpr qint64 piece = qint64(1) << 20;
    data->clear();
    data->reserve(int(size));
    while (data->size() < size && !(stopped && stopped())) {
        const QByteArray read = file.read(qMin(piece, size - data->size()));
        if (read.isEmpty())
            break;
        data->append(read);
    }
    if (stopped && stopped()) {
        *why = QStringLiteral("reading %1 stopped").arg(path);
        return SignedRead::Unreadable;
    }
    if (file.error() != QFileDevice::NoError || data->size() != size) {
        *why = QStringLiteral("%1 not read whole: %2").arg(path, file.errorString());
        return SignedRead::Unreadable;
    }
    QFile signature_file(path + QStringLiteral(".sig"));
    const QByteArray signature = signature_file.open(QIODevice::ReadOnly) ? signature_file.read(1024) : QByteArray();
    QString invalid;
    if (!update_signature_valid(*data, signature, korval_path(QStringLiteral("update_key.pem")), &invalid)) {
        *why = QStringLiteral("signature of %1 does not verify: %2").arg(path, invalid);
        return SignedRead::NotSigned;
    }
    return SignedRead::Verified;
}

UpdateStaging stage_update(const QString &stick_folder, const QString &target)
{
    const QString installer = stick_folder + QStringLiteral("/update/update");
    const QFileInfo info(installer);
    if (!info.isFile() || info.size() < 1)
        return UpdateStaging::NoFile;
    // The stick is read once.
    QByteArray data;
    QString why;
    switch (read_signed_file(installer, UPDATE_SIZE_MAX, &data, &why)) {
    case SignedRead::Unreadable:
        qDebug().noquote() << why;
        return UpdateStaging::CopyFailed;
    case SignedRead::NotSigned:
        qDebug().noquote() << why;
        return UpdateStaging::NotSigned;
    case SignedRead::Verified:
        break;
    }
    return save_whole_executable(target, data) ? UpdateStaging::Staged : UpdateStaging::CopyFailed;
}
