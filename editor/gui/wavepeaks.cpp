#include "wavepeaks.h"

void WavePeaks::clear()
{
    to_Here.clear();
    from_Here.clear();
    block_Peaks.clear();
}

void WavePeaks::take_In(const QCPGraphData *points, int held, int count)
{
    // The blocks from the one the new points join, each worked out anew.
    const int first_Block = held / block_Size;
    const int blocks = (count + block_Size - 1) / block_Size;
    to_Here.resize(std::size_t(count));
    from_Here.resize(std::size_t(count));
    block_Peaks.resize(std::size_t(blocks));
    for (int block = first_Block; block < blocks; ++block) {
        const int start = block * block_Size;
        const int end = std::min(start + block_Size, count);
        int peak = start;
        for (int i = start; i < end; ++i) {
            peak = farther(points, peak, i);
            to_Here[std::size_t(i)] = static_cast<unsigned char>(peak - start);
        }
        block_Peaks[std::size_t(block)] = peak;
        peak = end - 1;
        for (int i = end - 1; i >= start; --i) {
            peak = farther(points, i, peak);
            from_Here[std::size_t(i)] = static_cast<unsigned char>(peak - start);
        }
    }
}

int WavePeaks::peak_Of(const QCPGraphData *points, int from, int to) const
{
    const int first_Block = from / block_Size;
    const int last_Block = (to - 1) / block_Size;
    if (first_Block == last_Block) {
        // Within one block: from its start or to its end the offsets tell; otherwise read.
        const int start = first_Block * block_Size;
        const int end = std::min(start + block_Size, int(to_Here.size()));
        if (from == start)
            return start + to_Here[std::size_t(to - 1)];
        if (to == end)
            return start + from_Here[std::size_t(from)];
        int peak = from;
        for (int i = from + 1; i < to; ++i)
            peak = farther(points, peak, i);
        return peak;
    }
    // The rest of the first block, the whole blocks between, the start of the last one.
    int peak = first_Block * block_Size + from_Here[std::size_t(from)];
    for (int block = first_Block + 1; block < last_Block; ++block)
        peak = farther(points, peak, block_Peaks[std::size_t(block)]);
    return farther(points, peak, last_Block * block_Size + to_Here[std::size_t(to - 1)]);
}
