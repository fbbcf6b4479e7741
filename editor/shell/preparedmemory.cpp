#include "preparedmemory.h"

#include "threadhandoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t page_Size = 4096;
/** Rooms are whole units: a label's picture takes about ten, its drawn text's alphas a few. */
constexpr std::size_t unit_Size = 1024;
/** Rooms of up to this many units are kept for reuse; larger ones are memory of their own. */
constexpr std::size_t most_Units = 64;
/** The worker writes the memory in pieces of this size, each ready for use once written: a huge
 *  page of the system's. */
constexpr std::size_t piece_Size = 2 << 20;
/** The worker is asked for more pieces when fewer than low_Pieces are written and unused, up to
 *  high_Pieces, and for most_Pieces in all: past them, the rooms given back are used again. */
constexpr std::size_t low_Pieces = 2;
constexpr std::size_t high_Pieces = 4;
constexpr std::size_t most_Pieces = 32;

#ifdef Q_OS_LINUX
struct Freed {
    void operator()(uchar *piece) const { munmap(piece, piece_Size); }
};
using Piece = std::unique_ptr<uchar, Freed>;

/** A piece mapped on its own, aligned to its size and asked to be one huge page: its first write
 *  maps it whole, where each of its small pages would take a fault of its own, each costing many
 *  times the writing. */
Piece new_Piece()
{
    void *mapped = mmap(nullptr, 2 * piece_Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *const start = static_cast<uchar *>(mapped);
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(start) % piece_Size;
    uchar *const piece = offset == 0 ? start : start + (piece_Size - offset);
    if (piece != start)
        munmap(start, std::size_t(piece - start));
    munmap(piece + piece_Size, std::size_t(start + 2 * piece_Size - (piece + piece_Size)));
    // Only advice: where the system maps no huge pages, the piece is written page by page.
    madvise(piece, piece_Size, MADV_HUGEPAGE);
    return Piece(piece);
}
#else
struct Freed {
    void operator()(uchar *piece) const { std::free(piece); }
};
using Piece = std::unique_ptr<uchar, Freed>;

Piece new_Piece()
{
    return Piece(static_cast<uchar *>(std::aligned_alloc(page_Size, piece_Size)));
}
#endif

std::size_t units_For(std::size_t bytes)
{
    return (bytes + unit_Size - 1) / unit_Size;
}

} // namespace

namespace {

/** A call posted behind every pending event, the window's paints too (posted at low priority). */
class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> call) : QEvent(type()), call(std::move(call)) {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    std::function<void()> call;
};

class CallReceiver : public QObject
{
public:
    using QObject::QObject;
    bool event(QEvent *event) override
    {
        if (event->type() != CallEvent::type())
            return QObject::event(event);
        static_cast<CallEvent *>(event)->call();
        return true;
    }
};

/** Runs call on application's thread once the events pending there have run. */
void after_Pending_Events(QCoreApplication *application, std::function<void()> call)
{
    static QPointer<CallReceiver> receiver;
    if (!receiver)
        receiver = new CallReceiver(application);
    QCoreApplication::postEvent(receiver, new CallEvent(std::move(call)), Qt::LowEventPriority - 1);
}

} // namespace

/** The prepared memory: the pieces the worker wrote, the room left in the piece in use, and the
 *  rooms given back, by their count of units. Used from the window's thread but for the pieces
 *  the worker hands over. */
struct PreparedMemory::Pages : std::enable_shared_from_this<Pages> {
    std::mutex written_Lock;
    std::vector<Piece> written;  ///< by the worker, not yet in use
    bool writing = false;
    bool more_Asked = false;  ///< write_More_When_Idle posted, not yet run
    std::size_t pieces_Asked = 0;
    std::vector<Piece> in_Use;
    uchar *next = nullptr;
    uchar *end = nullptr;
    std::vector<uchar *> given_Back[most_Units + 1];

    /** Room of count units (at most most_Units), null where none is ready. */
    uchar *take(std::size_t count)
    {
        std::vector<uchar *> &kept = given_Back[count];
        if (!kept.empty()) {
            uchar *room = kept.back();
            kept.pop_back();
            return room;
        }
        if (std::size_t(end - next) < count * unit_Size && !take_Written())
            return nullptr;
        uchar *room = next;
        next += count * unit_Size;
        return room;
    }
    /** Whether room lies in the prepared memory. */
    bool holds(const uchar *room) const
    {
        return std::any_of(in_Use.begin(), in_Use.end(),
                           [room](const Piece &piece) { return room >= piece.get() && room < piece.get() + piece_Size; });
    }
    /** Goes on to the next piece the worker wrote, asking it for more where few are left; false
     *  where none is written. */
    bool take_Written()
    {
        const std::lock_guard<std::mutex> hold(written_Lock);
        const bool taken = !written.empty();
        if (taken) {
            in_Use.push_back(std::move(written.back()));
            written.pop_back();
            next = in_Use.back().get();
            end = next + piece_Size;
        }
        if (written.size() < low_Pieces)
            write_More_When_Idle();
        return taken;
    }
    /** Asks the worker for more pieces once the thread taking them has run its pending events,
     *  its paints among them: the work that takes the rooms keeps the processors while it runs.
     *  At once where the thread runs no events of the application; written_Lock held. */
    void write_More_When_Idle()
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (!application || application->thread() != QThread::currentThread()) {
            write_More();
            return;
        }
        if (std::exchange(more_Asked, true))
            return;
        after_Pending_Events(application, [pages = shared_from_this()] {
            const std::lock_guard<std::mutex> hold(pages->written_Lock);
            pages->more_Asked = false;
            if (pages->written.size() < low_Pieces)
                pages->write_More();
        });
    }
    /** Asks the worker for pieces up to high_Pieces, unless it is at work; written_Lock held. */
    void write_More()
    {
        const std::size_t count = std::min(high_Pieces - written.size(), most_Pieces - pieces_Asked);
        if (writing || count == 0)
            return;
        writing = true;
        pieces_Asked += count;
        start_handed_over(*QThreadPool::globalInstance(), [pages = shared_from_this(), count] { pages->write(count); });
    }
    /** The worker's part: count pieces, each page written once. */
    void write(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            Piece piece = new_Piece();
            if (!piece)
                break;
            for (std::size_t at = 0; at < piece_Size; at += page_Size)
                piece.get()[at] = 0;
            const std::lock_guard<std::mutex> hold(written_Lock);
            written.push_back(std::move(piece));
        }
        const std::lock_guard<std::mutex> hold(written_Lock);
        writing = false;
    }
};

namespace {

/** What an image in the prepared memory holds of it, until the image is gone. */
struct Held {
    std::shared_ptr<void> pages;
    std::vector<uchar *> *given_Back;
    uchar *room;
};

void give_Back(void *held)
{
    auto *image = static_cast<Held *>(held);
    image->given_Back->push_back(image->room);
    delete image;
}

} // namespace

PreparedMemory::PreparedMemory()
    : pages(std::make_shared<Pages>())
{
    const std::lock_guard<std::mutex> hold(pages->written_Lock);
    pages->write_More();
}

QImage PreparedMemory::image(const QSize &size, QImage::Format format)
{
    const qsizetype bytes_Per_Line = qsizetype(size.width()) * 4;
    const std::size_t count = units_For(std::size_t(bytes_Per_Line) * std::size_t(std::max(size.height(), 0)));
    const bool fits = QImage::toPixelFormat(format).bitsPerPixel() == 32 && size.width() > 0 && count > 0 &&
                      count <= most_Units;
    uchar *room = fits ? pages->take(count) : nullptr;
    if (!room)
        return QImage(size, format);
    return QImage(room, size.width(), size.height(), bytes_Per_Line, format, give_Back,
                  new Held{pages, &pages->given_Back[count], room});
}

PreparedMemory &picture_Memory()
{
    static PreparedMemory memory;
    return memory;
}

uchar *PreparedMemory::Bytes::allocate(std::size_t count)
{
    const std::size_t units = units_For(count);
    if (pages && units > 0 && units <= most_Units)
        if (uchar *room = pages->take(units))
            return room;
    return static_cast<uchar *>(::operator new(count));
}

void PreparedMemory::Bytes::deallocate(uchar *bytes, std::size_t count)
{
    if (pages && pages->holds(bytes))
        pages->given_Back[units_For(count)].push_back(bytes);
    else
        ::operator delete(bytes);
}
