/*
 * Maps the PIO registers from /dev/mem and reads or writes them as volatile 32-bit words. map()
 * must succeed before any register access, since reg() adds offsets to m_map, which is null until
 * then. Progress goes to stdout through printf, and failures go to qWarning.
 */
#include "hw/gpio_mem.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr quint32 kPioBase = 0x01C20800;
}

bool GpioMem::map()
{
    const int fd = open("/dev/mem", O_RDWR);
    if (fd < 0) {
        qWarning("open error: /dev/mem: %s", strerror(errno));
        return false;
    }
    // With 4096-byte pages the mask is 0xFFFFF000, so start is the base rounded down to a page and
    // m_offset is its remainder below 4096.
    m_pageSize = quint32(sysconf(_SC_PAGESIZE));
    const quint32 pageMask = ~(m_pageSize - 1);
    printf("PageSize:%d,PageMask:0x%.8X\r\n", int(m_pageSize), pageMask);
    const quint32 start = kPioBase & pageMask;
    m_offset = kPioBase & ~pageMask;
    printf("addr_start:%.8X,addr_offset:0x%.8X\r\n", start, m_offset);
    // Two pages from the aligned start cover the base's offset plus register blocks that run on
    // into the next page.
    void *mapped = mmap(nullptr, 2 * m_pageSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, start);
    // The descriptor can be closed once the mapping exists; the mapping stays valid.
    close(fd);
    if (mapped == MAP_FAILED) {
        qWarning("mmap error: the PIO registers at 0x%.8X: %s", kPioBase, strerror(errno));
        return false;
    }
    m_map = mapped;
    printf("gpio_map:%.8lX\r\n", static_cast<unsigned long>(reinterpret_cast<quintptr>(m_map)));
    printf("PIO:0x%.8lX\r\n", static_cast<unsigned long>(reinterpret_cast<quintptr>(m_map) + m_offset));
    return true;
}

bool GpioMem::unmap()
{
    // With nothing mapped this reports failure; m_map is cleared either way, so a second call also
    // returns false.
    const bool ok = m_map && munmap(m_map, 2 * m_pageSize) == 0;
    printf(ok ? "unmap success!\r" : "unmap failed!\r");
    m_map = nullptr;
    return ok;
}

volatile quint32 *GpioMem::reg(quint32 offset) const
{
    // An offset counts bytes from the PIO base, which sits m_offset bytes into the mapping.
    return reinterpret_cast<volatile quint32 *>(static_cast<char *>(m_map) + m_offset + offset);
}

quint32 GpioMem::readRegister(quint32 offset)
{
    return *reg(offset);
}

void GpioMem::writeRegister(quint32 offset, quint32 value)
{
    *reg(offset) = value;
}
