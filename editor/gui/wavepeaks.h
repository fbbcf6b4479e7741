#pragma once

#include <qcustomplot.h>

#include <vector>

/** The peaks of a waveform's points, kept by blocks of points, so that the peak of any run of
 *  points (the first of those farthest from zero) is found in a few steps, not by reading them
 *  all: a replot of an hour of music with the whole show in view reads a few points a column. */
class WavePeaks
{
public:
    /** Forgets every point. */
    void clear();
    /** Takes in points from held on of points, count in all; points before held are taken in
     *  already and stay as they were. */
    void take_In(const QCPGraphData *points, int held, int count);
    /** How many points are taken in. */
    int size() const { return int(to_Here.size()); }
    /** The place of the peak of points from to to (not included, to > from), all taken in. */
    int peak_Of(const QCPGraphData *points, int from, int to) const;

private:
    static constexpr int block_Size = 64;
    /** The later of two places, a and b (a first), whose point lies farther from zero; of two
     *  as far, a. */
    static int farther(const QCPGraphData *points, int a, int b)
    {
        return std::abs(points[b].value) > std::abs(points[a].value) ? b : a;
    }

    /** For each point, the offset in its block of the peak from the block's start to it, and of
     *  the peak from it to the block's end. */
    std::vector<unsigned char> to_Here;
    std::vector<unsigned char> from_Here;
    /** The place of each whole block's peak. */
    std::vector<int> block_Peaks;
};
