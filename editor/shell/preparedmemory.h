#pragma once
// Memory for the editor's pictures (the timeline's labels and their drawn texts, the libraries'
// cells) whose pages are written ahead, on a worker: the first write to a page makes the system
// map it, which can cost many times the writing itself, and the first paint of a show makes
// hundreds of pictures. Kept apart from the heap, it is not taken by what else the editor makes
// meanwhile.

#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory>
#include <type_traits>

class PreparedMemory
{
    struct Pages;

public:
    /** Memory whose pages a worker writes from now on, and writes more of as it is taken, up
     *  to some tens of megabytes: once the thread taking it has run its pending events, so that
     *  the worker does not share the processors with the paint that takes it. */
    PreparedMemory();

    /** An image of size in format, its pixels not set, in the prepared memory where room is left
     *  there and written and the format has 32-bit pixels; in memory of its own otherwise. The
     *  room goes back to the prepared memory when the image and its copies are gone. */
    QImage image(const QSize &size, QImage::Format format);

    /** An allocator of the prepared memory, for containers of bytes; past it, of memory of
     *  their own. One made without prepared memory allocates memory of its own alone. */
    class Bytes
    {
    public:
        using value_type = uchar;
        template <typename Other> struct rebind {
            static_assert(std::is_same<Other, uchar>::value, "the prepared memory allocates bytes");
            using other = Bytes;
        };
        Bytes() = default;
        explicit Bytes(std::shared_ptr<Pages> pages) : pages(std::move(pages)) {}
        uchar *allocate(std::size_t count);
        void deallocate(uchar *bytes, std::size_t count);
        bool operator==(const Bytes &other) const { return pages == other.pages; }
        bool operator!=(const Bytes &other) const { return pages != other.pages; }

    private:
        std::shared_ptr<Pages> pages;
    };
    Bytes bytes() const { return Bytes(pages); }

private:
    std::shared_ptr<Pages> pages;
};

/** The prepared memory of the editor's pictures, made at its first use. */
PreparedMemory &picture_Memory();
