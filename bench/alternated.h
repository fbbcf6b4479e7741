#pragma once
// A measured action and its floor taken in turn in one run, run after run, each with its wall time
// and the processor time of the whole process beside it: what the machine does meanwhile, and how
// its speed drifts over the run, weigh on both alike, and the ratio of the two is read from the
// same moments.

#include "benchclock.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <algorithm>

/** Median of values, none empty. */
inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

/** A figure taken many times: its median and how far the runs spread about it. */
struct Spread {
    double median = 0;
    double lower_Quartile = 0;
    double upper_Quartile = 0;
    double least = 0;
    double most = 0;
    int runs = 0;

    static Spread of(QVector<double> values)
    {
        std::sort(values.begin(), values.end());
        const int runs = values.size();
        if (runs == 0)
            return {};
        return {values.at(runs / 2), values.at(runs / 4), values.at(runs - 1 - runs / 4), values.first(), values.last(), runs};
    }
    /** "1.2 ms (median of 41 runs; middle half 1.1-1.4 ms, all 0.9-3.0 ms)" */
    QByteArray text() const
    {
        return QStringLiteral("%1 ms (median of %2 runs; middle half %3-%4 ms, all %5-%6 ms)")
            .arg(median, 0, 'f', 2)
            .arg(runs)
            .arg(lower_Quartile, 0, 'f', 2)
            .arg(upper_Quartile, 0, 'f', 2)
            .arg(least, 0, 'f', 2)
            .arg(most, 0, 'f', 2)
            .toUtf8();
    }
};

/** The costs of the runs of one figure. */
class Costs
{
public:
    void add(const Cost &cost)
    {
        walls.append(cost.wall_ms);
        cpus.append(cost.cpu_ms);
    }
    int runs() const { return walls.size(); }
    bool empty() const { return walls.isEmpty(); }
    Cost first() const { return {walls.value(0), cpus.value(0)}; }
    Cost last() const { return {walls.value(walls.size() - 1), cpus.value(cpus.size() - 1)}; }
    Spread wall() const { return Spread::of(walls); }
    Spread cpu() const { return Spread::of(cpus); }
    Cost median() const { return {wall().median, cpu().median}; }
    /** "12.3 ms, CPU 14.1 ms (middle half 11.9-13.0 ms, CPU 13.5-15.2 ms)" */
    QByteArray text() const
    {
        const Spread w = wall();
        const Spread c = cpu();
        return QStringLiteral("%1 ms, CPU %2 ms (middle half %3-%4 ms, CPU %5-%6 ms)")
            .arg(w.median, 0, 'f', 2)
            .arg(c.median, 0, 'f', 2)
            .arg(w.lower_Quartile, 0, 'f', 2)
            .arg(w.upper_Quartile, 0, 'f', 2)
            .arg(c.lower_Quartile, 0, 'f', 2)
            .arg(c.upper_Quartile, 0, 'f', 2)
            .toUtf8();
    }

private:
    QVector<double> walls;
    QVector<double> cpus;
};

/** The wall and processor ratios of two costs: "ratio 3.97, CPU 4.41"; a floor of none has no
 *  ratio, and the cost's own figure stands in its place: "ratio 1.00, CPU 3.45 ms against none". */
inline QByteArray ratio_Text(const Cost &cost, const Cost &to)
{
    const auto ratio = [](double of, double floor) {
        return floor > 0 ? QString::number(of / floor, 'f', 2) : QStringLiteral("%1 ms against none").arg(of, 0, 'f', 2);
    };
    return QStringLiteral("ratio %1, CPU %2").arg(ratio(cost.wall_ms, to.wall_ms), ratio(cost.cpu_ms, to.cpu_ms)).toUtf8();
}

/** An action and its floor, measured in turn. */
struct Alternated {
    Costs action;
    Costs floor;

    /** One run of each, the floor first; each gives its Cost. */
    template <typename Action, typename Floor> void run(Action measure_Action, Floor measure_Floor)
    {
        floor.add(measure_Floor());
        action.add(measure_Action());
    }
    /** "12.3 ms, CPU 14.1 ms (...); floor, what: 3.1 ms, CPU 3.2 ms (...); ratio 3.97, CPU 4.41, medians of 9
     *  alternated runs" */
    QByteArray text(const char *floor_Name) const
    {
        return action.text() + "; floor, " + floor_Name + ": " + floor.text() + "; " +
               ratio_Text(action.median(), floor.median()) + QStringLiteral(", medians of %1 alternated runs").arg(action.runs()).toUtf8();
    }
};
