// The pictures' prepared memory: pictures and drawn texts made in it take pages written ahead,
// not a page fault each, and each keeps its own pixels while rooms are given back and taken again.

#include "pagefaults.h"
#include "shell/preparedmemory.h"

#include <QFile>
#include <QImage>
#include <QThreadPool>
#include <QtTest>

#include <list>
#include <vector>

namespace {

using Bytes = std::vector<uchar, PreparedMemory::Bytes>;

/** A picture of size in memory, each pixel its mark. */
QImage marked_Picture(PreparedMemory &memory, const QSize &size, uint mark)
{
    QImage picture = memory.image(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(mark);
    return picture;
}

/** Whether every pixel of picture is mark. */
bool holds_Mark(const QImage &picture, uint mark)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const uint *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (row[x] != mark)
                return false;
    }
    return true;
}

}  // namespace

class TestPreparedMemory : public QObject
{
    Q_OBJECT

private slots:
    void pictures_And_Texts_Take_Pages_Written_Ahead()
    {
        PreparedMemory memory;
        // The worker's first pieces written: what a show's first view takes.
        QThreadPool::globalInstance()->waitForDone();
        const long before = minor_Faults();
        std::vector<QImage> pictures;
        std::vector<Bytes> texts;
        for (uint made = 0; made < 200; ++made) {
            pictures.push_back(marked_Picture(memory, QSize(82, 29), made));
            texts.emplace_back(memory.bytes());
            texts.back().assign(86 * 33, uchar(made));
        }
        // About six hundred pages, each a fault where they were fresh.
        const long faults = minor_Faults() - before;
        QVERIFY2(faults < 40, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }

    void more_Pages_Are_Written_Once_The_Taking_Thread_Is_Idle()
    {
        PreparedMemory memory;
        QThreadPool::globalInstance()->waitForDone();
        // A first paint of a large show: more pictures than the pages written ahead hold.
        std::vector<QImage> pictures;
        const auto take_Pictures = [&](int count) {
            for (int made = 0; made < count; ++made)
                pictures.push_back(marked_Picture(memory, QSize(82, 29), uint(made)));
        };
        take_Pictures(600);
        // The worker keeps off the processors until the thread's pending events, the paints
        // among them, have run...
        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        // ...and then writes what the next paint takes.
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        const long before = minor_Faults();
        take_Pictures(400);
        const long faults = minor_Faults() - before;
        QVERIFY2(faults < 40, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }

    void the_Worker_Writes_Its_Pages_In_Few_Faults()
    {
        // Where the system maps huge pages on request, the worker's pieces take a fault each, not
        // one for each of their small pages (a few hundred a piece).
        QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]"))
            QSKIP("the system maps no huge pages");
        QThreadPool::globalInstance()->waitForDone();
        const long before = process_Minor_Faults();
        {
            PreparedMemory memory;
            QThreadPool::globalInstance()->waitForDone();
        }
        const long faults = process_Minor_Faults() - before;
        QVERIFY2(faults < 200, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }

    void each_Picture_Keeps_Its_Own_Pixels()
    {
        PreparedMemory memory;
        QThreadPool::globalInstance()->waitForDone();
        // Pictures of many sizes, some past what a room holds; every other one let go and others
        // made in the rooms given back, texts grown among them.
        std::list<std::pair<QImage, uint>> pictures;
        std::vector<Bytes> texts;
        uint mark = 1;
        const auto make = [&](int count) {
            for (int i = 0; i < count; ++i, ++mark) {
                const QSize size(5 + int(mark * 37 % 300), 3 + int(mark * 11 % 70));
                pictures.emplace_back(marked_Picture(memory, size, mark), mark);
                texts.emplace_back(memory.bytes());
                for (uint byte = 0; byte < mark * 53 % 9000; ++byte)
                    texts.back().push_back(uchar(mark));
            }
        };
        make(300);
        bool drop = false;
        for (auto picture = pictures.begin(); picture != pictures.end();)
            picture = (drop = !drop) ? pictures.erase(picture) : std::next(picture);
        texts.erase(texts.begin(), texts.begin() + long(texts.size() / 2));
        make(300);
        for (const auto &[picture, its_Mark] : pictures)
            QVERIFY2(holds_Mark(picture, its_Mark), qPrintable(QStringLiteral("picture %1 was written over").arg(its_Mark)));
        for (const Bytes &text : texts)
            QVERIFY(std::all_of(text.begin(), text.end(), [&text](uchar byte) { return byte == text.front(); }));
    }
};

QTEST_MAIN(TestPreparedMemory)
#include "tst_preparedmemory.moc"
