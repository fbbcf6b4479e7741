/*
 * Reduces the show to an MD5 digest of its values, for telling whether it changed since it was
 * last opened or saved. show_Digest feeds a Digest the path globals, the timing globals, each
 * placed device with its type and each cue in list order. add_Type, add_Cue and add_Article turn
 * each record into typed values. Digest gathers the raw bytes in a buffer and hashes it a block at
 * a time, so the order of the add calls alone decides the result.
 */
#include "showdigest.h"

#include "globals.h"

#include <QCryptographicHash>
#include <cstring>

namespace {

/** Raw values gathered in a buffer and hashed a block at a time. Texts and lists carry their
 *  lengths, so that no two different shows give the same sequence of bytes. */
class Digest
{
public:
    Digest() { buffer.reserve(block_Bytes + 1024); }

    // Every integer goes in as 8 bytes, so an int and a qint64 of the same value give the same
    // bytes.
    void add(qint64 value) { add_Bytes(&value, sizeof value); }
    void add(const QString &text)
    {
        add(text.size());
        add_Bytes(text.constData(), text.size() * sizeof(QChar));
    }
    void add(const QVector<int> &values)
    {
        add(values.size());
        add_Bytes(values.constData(), values.size() * sizeof(int));
    }

    QByteArray result()
    {
        // Hashes the bytes still short of a full block before taking the result.
        hash.addData(buffer);
        buffer.clear();
        return hash.result();
    }

private:
    static constexpr int block_Bytes = 1 << 16;

    void add_Bytes(const void *data, qsizetype size)
    {
        buffer.append(static_cast<const char *>(data), int(size));
        // The buffer is hashed once 65536 bytes have gathered; a long text may carry it well past
        // that, and then the whole buffer goes in at once.
        if (buffer.size() >= block_Bytes) {
            hash.addData(buffer);
            buffer.resize(0);
        }
    }

    QByteArray buffer;
    QCryptographicHash hash{QCryptographicHash::Md5};
};

void add_Type(Digest &digest, const Devdata_t &type)
{
    digest.add(type.page);
    // The type's texts go in this fixed order: reordering the list changes every digest, though
    // not whether two shows differ.
    for (const QString *text : {&type.name, &type.manu, &type.power, &type.size, &type.weight, &type.safe})
        digest.add(*text);
    digest.add(type.channelnum);
    digest.add(type.safechannel);
    // The effect count comes first, so an effect's values cannot be read as the start of the next
    // record.
    digest.add(type.effects.size());
    for (const Effect_t &effect : type.effects) {
        digest.add(effect.effectName);
        digest.add(effect.duration);
        digest.add(effect.description);
        digest.add(effect.content);
    }
}

void add_Article(Digest &digest, const Pyrodata_t &article, const QVector<Addr_t> &addrs)
{
    for (const QString *text : {&article.art, &article.name, &article.supplier, &article.price1, &article.price2,
                                &article.height, &article.color, &article.type, &article.cal, &article.fanshape,
                                &article.f_class, &article.weight, &article.safe, &article.Group, &article.note1,
                                &article.note2})
        digest.add(*text);
    digest.add(article.quantity);
    digest.add(article.prefire);
    digest.add(article.dura);
    digest.add(addrs.size());
    for (const Addr_t &addr : addrs)
        digest.add(addr.ex * 256 + addr.ch);
}

void add_Cue(Digest &digest, const Cuedata_t &cue)
{
    // y goes in by its raw 8 bits, whatever its type, which the static_assert holds to 8 bytes.
    qint64 y;
    static_assert(sizeof y == sizeof cue.y, "y is kept by its bits");
    std::memcpy(&y, &cue.y, sizeof y);
    digest.add(y);
    for (int value : {int(cue.type), cue.mode, cue.effindex, cue.timecode, cue.prefire, cue.durf, cue.inter,
                      cue.cycf, cue.times})
        digest.add(value);
    digest.add(cue.angle);
    digest.add(cue.position);
    // A type 1 cue adds only its devices' addresses and a type 2 cue its article and firing
    // addresses; any other type adds neither.
    if (cue.type == 1) {
        digest.add(cue.devices.size());
        for (const DmxDev_t *device : cue.devices)
            digest.add(device->address);
    } else if (cue.type == 2) {
        add_Article(digest, cue.pyro, cue.addrs);
    }
}

} // namespace

QByteArray show_Digest(const QVector<Cuedata_t *> &cues, const QVector<DmxDev_t *> &devices)
{
    Digest digest;
    // The path globals come first, then the timing globals, each read atomically once.
    for (const QString *path : {&music_Path, &krvl_Lib_Path, &user_Lib_Path, &pyro_Lib_Path})
        digest.add(*path);
    digest.add(dot_Time.load());
    digest.add(music_Offset.load());
    digest.add(music_Boots.load());
    // A count before each list keeps a device from being read as the start of the cue list.
    digest.add(devices.size());
    for (const DmxDev_t *device : devices) {
        digest.add(device->address);
        add_Type(digest, *device->devdata);
    }
    digest.add(cues.size());
    for (const Cuedata_t *cue : cues)
        add_Cue(digest, *cue);
    return digest.result();
}
