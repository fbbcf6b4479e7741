#pragma once

#include <QVector>

#include <vector>

class LayerMarks;

/** The marks of a layer sorted by their firing start, each with the latest end up to it, so
 *  that the marks reaching into a time span are found without reading the others: a replot and
 *  a hit test cost what is in view, not the show. Marks are told by their place on the layer. */
class MarkTimeIndex
{
public:
    /** A mark came onto the layer at position, reaching from left to end seconds: indexed at
     *  once, while it is at hand, where it follows the index in time and place, as the marks of a
     *  band or a selection of the whole show come in time order; held aside to be merged in by
     *  prepare() otherwise. */
    void came(int position, double left, double end);
    /** Marks were taken off: their places leave it. */
    void taken_Off()
    {
        dirty = true;
        taken = true;
    }
    /** Marks moved: every firing start and end is read again. */
    void marks_Moved()
    {
        dirty = true;
        moved = true;
    }
    /** Makes room for count marks, written over once so that the memory is at hand. */
    void prepare_Room(int count);
    /** Brings the index up to date with the marks of the layer. */
    void prepare(const LayerMarks &marks);
    /** Takes the places of the marks taken off the layer out of the index. */
    void drop_Taken(const LayerMarks &marks);
    /** The layer's places changed as place tells (-1 for a place gone), the marks taken off
     *  dropped from the index before. */
    void renumber(const std::vector<int> &place);

    /** The places of the marks whose span from the firing start to the end reaches into
     *  [from, to] seconds, in drawing order (the order of places). */
    const std::vector<int> &positions_Between(const LayerMarks &marks, double from, double to);
    /** How many marks reach into [from, to] seconds. */
    int count_Between(double from, double to) const;
    /** Calls visit(place) for each mark that reaches into [from, to] seconds, in the index's
     *  order. */
    template <typename Visit> void each_Between(double from, double to, Visit visit) const
    {
        const int *const positions = by_Left.constData();
        const double *const left_At = lefts.constData();
        const double *const end_At = ends.constData();
        for (int i = first_Reaching(from); i < by_Left.size() && left_At[i] <= to; ++i)
            if (end_At[i] >= from)
                visit(positions[i]);
    }

private:
    /** Whether every mark of the index reaches into [from, to] seconds. */
    bool all_Between(double from, double to) const
    {
        return !by_Left.isEmpty() && from <= earliest_End && lefts.last() <= to;
    }
    /** The first place of by_Left from which a mark can reach from. */
    int first_Reaching(double from) const;

    int indexed = 0;            ///< the places before this one are in the index or gone
    QVector<int> by_Left;       ///< places on the layer, sorted by the marks' firing start
    QVector<double> reach;      ///< the latest end among the marks up to each place of by_Left
    QVector<double> lefts;      ///< the firing start of the mark at each place of by_Left
    QVector<double> ends;       ///< the end of the mark at each place of by_Left
    double earliest_End = 0;    ///< the least of ends
    /** A mark in the index: its firing start, its end and its place. */
    struct Indexed {
        double left;
        double end;
        int position;
    };
    std::vector<Indexed> joining;  ///< marks that came or moved out of order, merged in; kept for its room
    /** Marks that came out of order since the index was brought up to date, with their times as
     *  they came: their places are indexed, their entries wait for prepare(). */
    std::vector<Indexed> late;
    std::vector<int> found;     ///< of the last look-up, kept for its room
    std::vector<bool> found_Flags;  ///< of the last look-up of much of the show, kept for its room
    bool dirty = false;
    bool taken = false;  ///< marks were taken off since the index was brought up to date
    bool moved = false;  ///< marks moved since: every firing start and end is read again
};
