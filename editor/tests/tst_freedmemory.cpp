// Memory made ready after a show is read is at hand for the pictures made next: they take
// pages already touched, not a page fault each.

#include "pagefaults.h"
#include "shell/freedmemory.h"

#include <QImage>
#include <QtTest>

#include <vector>

namespace {

/** The page faults taken while count label-sized pictures are made and painted, kept until
 *  all are made. */
long faults_Making_Pictures(int count)
{
    std::vector<QImage> pictures;
    pictures.reserve(std::size_t(count));
    const long before = minor_Faults();
    for (int made = 0; made < count; ++made) {
        pictures.emplace_back(64, 64, QImage::Format_ARGB32_Premultiplied);
        pictures.back().fill(Qt::transparent);
    }
    return minor_Faults() - before;
}

}  // namespace

class TestFreedMemory : public QObject
{
    Q_OBJECT

private slots:
    void pictures_Made_After_Memory_Made_Ready_Take_Pages_At_Hand()
    {
#ifndef __GLIBC__
        QSKIP("the heap's kept memory is the GNU C library's");
#endif
        keep_Freed_Memory();
        make_Memory_Ready();
        // 4 MB of pictures: about a thousand pages, each a fault where they were fresh.
        const long faults = faults_Making_Pictures(256);
        QVERIFY2(faults < 64, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }
};

QTEST_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
