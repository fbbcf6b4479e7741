// Memory the editor frees stays with it for what it makes next: pictures made after others were
// freed take the pages those had touched, not a page fault each.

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
    void pictures_Made_After_Others_Were_Freed_Take_Pages_At_Hand()
    {
#ifndef __GLIBC__
        QSKIP("the heap's kept memory is the GNU C library's");
#endif
        keep_Freed_Memory();
        // 4 MB of pictures, made and freed, then made again: about a thousand pages, each a fault
        // where they were given back to the system in between.
        faults_Making_Pictures(256);
        const long faults = faults_Making_Pictures(256);
        QVERIFY2(faults < 64, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }
};

QTEST_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
