#include "files/program_update.h"

#include "app/loopjobs.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "hw/child_check.h"
#include "hw/dataroot.h"
#include "hw/logline.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <mutex>

namespace {

// An Ed25519 signature is 64 bytes; a signature file is read only up to this.
constexpr qint64 kSignatureMax = 1024;

// The key's file, read whole; a key file is a few hundred bytes.
QByteArray small_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return {};
    return file.readAll();
}

/** Every use of the crypto library in this program, so that no thread holds the library's own locks
 *  when a checking child is made: the child would wait for them for ever. */
std::mutex &crypto_library_use()
{
    static std::mutex use;
    return use;
}

} // namespace

SignatureCheck check_update_signature(const QByteArray &data, const QByteArray &signature, const QString &key_path,
                                      QString *why, const std::function<bool()> &stopped)
{
    const auto fail = [why](SignatureCheck outcome, const QString &reason) {
        if (why)
            *why = reason;
        return outcome;
    };
    const QByteArray pem = small_file(key_path);
    if (pem.isEmpty())
        return fail(SignatureCheck::Invalid, QStringLiteral("no update key: ") + key_path);
    // Declared first, it is held again while what follows is freed.
    std::unique_lock<std::mutex> library(crypto_library_use());
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return fail(SignatureCheck::Invalid, QStringLiteral("update key is no Ed25519 public key: ") + key_path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return fail(SignatureCheck::Invalid, QStringLiteral("no Ed25519 verifier"));
    // The library's check over the whole program is one call that cannot be stopped: a child makes
    // it, on the bytes the caller installs, and ends when its answer is no longer wanted.
    CheckingChild child([&] {
        return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                                size_t(data.size()))
               == 1;
    });
    library.unlock();
    QString unchecked;
    const ChildCheck checked = child.answer(stopped, &unchecked);
    library.lock();
    switch (checked) {
    case ChildCheck::Passed:
        return SignatureCheck::Valid;
    case ChildCheck::Failed:
        return fail(SignatureCheck::Invalid, QStringLiteral("the signature does not verify"));
    case ChildCheck::Stopped:
    case ChildCheck::NotRun:
        break;
    }
    return fail(SignatureCheck::Unchecked, unchecked);
}

SignedRead read_signed_file(const QString &path, qint64 size_max, QByteArray *data, QString *why,
                            const std::function<bool()> &stopped, OutsideLinks links)
{
    QString unreadable;
    if (read_outside_file(path, size_max, data, &unreadable, stopped, links) != OutsideFile::Read) {
        *why = path + QStringLiteral(": ") + unreadable;
        return SignedRead::Unreadable;
    }
    QByteArray signature;
    QString unread;
    if (read_outside_file(path + QStringLiteral(".sig"), kSignatureMax, &signature, &unread) != OutsideFile::Read) {
        *why = QStringLiteral("no signature of %1: %2").arg(path, unread);
        return SignedRead::NotSigned;
    }
    QString invalid;
    switch (check_update_signature(*data, signature, korval_path(QStringLiteral("update_key.pem")), &invalid, stopped)) {
    case SignatureCheck::Valid:
        return SignedRead::Verified;
    case SignatureCheck::Invalid:
        *why = QStringLiteral("signature of %1 does not verify: %2").arg(path, invalid);
        return SignedRead::NotSigned;
    case SignatureCheck::Unchecked:
        break;
    }
    *why = QStringLiteral("signature of %1 not checked: %2").arg(path, invalid);
    return SignedRead::Unreadable;
}

UpdateStaging stage_update(const QString &stick_folder, const QString &target)
{
    const QString installer = stick_folder + QStringLiteral("/update/update");
    const QFileInfo info(installer);
    if (!info.exists() && !info.isSymLink())
        return UpdateStaging::NoFile;
    // The installer is the stick's own file: a link (to a signed program elsewhere, say) is
    // refused, as the link's install refuses one, and so is a folder that leads off the stick.
    const QString stick = QFileInfo(stick_folder).canonicalFilePath();
    if (info.isSymLink() || stick.isEmpty() || !info.canonicalFilePath().startsWith(stick + QLatin1Char('/'))) {
        LogLine().noquote() << installer << "refused: not a file of the stick";
        return UpdateStaging::NoFile;
    }
    if (info.isFile() && info.size() < 1)
        return UpdateStaging::NoFile;
    // The stick is read once, its installer only if it is no link by then either.
    QByteArray data;
    QString why;
    switch (read_signed_file(installer, UPDATE_SIZE_MAX, &data, &why, job_stop_requested, OutsideLinks::Refuse)) {
    case SignedRead::Unreadable:
        LogLine().noquote() << why;
        return UpdateStaging::CopyFailed;
    case SignedRead::NotSigned:
        LogLine().noquote() << why;
        return UpdateStaging::NotSigned;
    case SignedRead::Verified:
        break;
    }
    if (job_stop_requested())
        return UpdateStaging::CopyFailed;
    return save_whole_executable(target, data) ? UpdateStaging::Staged : UpdateStaging::CopyFailed;
}
