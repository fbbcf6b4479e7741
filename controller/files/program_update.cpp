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

bool update_signature_valid(const QByteArray &data, const QByteArray &signature, const QString &key_path)
{
    const QByteArray pem = small_file(key_path);
    if (pem.isEmpty()) {
        qDebug().noquote() << "no update key:" << key_path;
        return false;
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        qDebug().noquote() << "update key is no Ed25519 public key:" << key_path;
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
        == 1;
}

SignedRead read_signed_file(const QString &path, qint64 size_max, QByteArray *data)
{
    QFile file(path);
    if (file.size() > size_max) {
        qDebug().noquote() << path << "too large:" << file.size();
        return SignedRead::Unreadable;
    }
    if (!file.open(QIODevice::ReadOnly))
        return SignedRead::Unreadable;
    const qint64 size = file.size();
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError || data->size() != size) {
        qDebug().noquote() << path << "not read whole:" << file.errorString();
        return SignedRead::Unreadable;
    }
    QFile signature_file(path + QStringLiteral(".sig"));
    const QByteArray signature = signature_file.open(QIODevice::ReadOnly) ? signature_file.read(1024) : QByteArray();
    if (!update_signature_valid(*data, signature, korval_path(QStringLiteral("update_key.pem")))) {
        qDebug().noquote() << "signature of" << path << "does not verify";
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
    switch (read_signed_file(installer, UPDATE_SIZE_MAX, &data)) {
    case SignedRead::Unreadable:
        return UpdateStaging::CopyFailed;
    case SignedRead::NotSigned:
        return UpdateStaging::NotSigned;
    case SignedRead::Verified:
        break;
    }
    return save_whole_executable(target, data) ? UpdateStaging::Staged : UpdateStaging::CopyFailed;
}
