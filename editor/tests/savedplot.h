#pragma once
// The timeline as a new window draws a show from its saved project file alone: the window opens the
// file (Open Project) and is told by the test what no file holds, from the test's own input: which
// cues are selected, which mark lies over which, the view and the wheel steps and mouse moves. Nothing
// is read from the window whose drawing is compared with it.

#include "timelinewindow.h"

#include <QSet>

/** Which cue's mark lies over which on the timeline, as the edits a test made put them by the
 *  timeline's rules: the unselected cues lie on the lower layer and the selected and just changed
 *  cues on the upper one; a mark that comes onto a layer lies over the marks already there. */
class Stacking
{
public:
    /** New marks: onto the lower layer, in their order. */
    void came(const QVector<Cuedata_t *> &cues) { lower += cues; }
    /** Marks taken off the timeline. */
    void gone(const QVector<Cuedata_t *> &cues)
    {
        for (Cuedata_t *cue : cues) {
            lower.removeOne(cue);
            upper.removeOne(cue);
        }
    }
    /** Marks selected or drawn anew as changed, in their order: onto the upper layer, those not
     *  on it already. */
    void up(const QVector<Cuedata_t *> &cues)
    {
        for (Cuedata_t *cue : cues)
            if (lower.removeOne(cue))
                upper.append(cue);
    }
    /** Marks let go, in their order: back onto the lower layer, those not on it already. */
    void down(const QVector<Cuedata_t *> &cues)
    {
        for (Cuedata_t *cue : cues)
            if (upper.removeOne(cue))
                lower.append(cue);
    }
    /** The places in list of the cues of a layer, lowest first. */
    static QVector<int> places_In(const QVector<Cuedata_t *> &layer, const QVector<Cuedata_t *> &list)
    {
        QVector<int> places;
        for (Cuedata_t *cue : layer)
            places.append(list.indexOf(cue));
        return places;
    }

    QVector<Cuedata_t *> lower;
    QVector<Cuedata_t *> upper;
};

/** An input that moved the view or the pointer line: steps of the mouse wheel at a point, or, with
 *  no steps, a mouse move to it. */
struct PointerInput {
    QPoint at;
    int wheel_Steps = 0;
};

/** What a saved show is drawn from: its project file, and what the test knows besides. Cues are
 *  named by their place in the file, which lists them in time order as the show's list holds them. */
struct SavedShow {
    QString project;
    int cue_Count = 0;  ///< in the file
    QVector<int> lower;  ///< the lower layer, lowest first
    QVector<int> upper;  ///< the upper layer, lowest first
    QSet<int> selected;
    QCPRange view;
    /** After the view was set, in their order: the wheel's steps, which leave the view a little
     *  apart from where they would bring it back to, and the last mouse move. */
    QVector<PointerInput> inputs;
};

/** The timeline of a new window of the same size that opened show's project and was put in the
 *  state show tells: each mark of the lower layer taken onto the upper one and back in turn, so
 *  that it lies over those before it, then each of the upper layer selected or drawn anew as
 *  changed; the view and the inputs that moved it or the pointer line. */
inline QImage saved_Plot(const SavedShow &show)
{
    FakeFilePicker picker;
    picker.answer = show.project;
    TimelineWindow fresh;
    // The open project's path is one for the whole program: the new window takes the project
    // compared with as its own, and is asked whether to drop its changes, of which it has none.
    fresh.presenter.answers << 0;
    window_Child<QAction>(&fresh.window, "actionOpen_Project")->trigger();
    CueGui *timeline = fresh.timeline;
    const QVector<Cuedata_t *> cues = fresh.cue_Dialog->cue_List;
    const auto named = [&cues](int place) { return place >= 0 && place < cues.size(); };
    if (cues.size() != show.cue_Count || !std::all_of(show.lower.cbegin(), show.lower.cend(), named) ||
        !std::all_of(show.upper.cbegin(), show.upper.cend(), named)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 cues opened of %2, or a layer names a cue the file has not")
                                    .arg(cues.size())
                                    .arg(show.cue_Count)),
                     __FILE__, __LINE__);
        return QImage();
    }
    for (const int place : show.lower) {
        timeline->select_Cue(cues.at(place), true);
        timeline->select_Cue(cues.at(place), false);
    }
    for (const int place : show.upper) {
        if (show.selected.contains(place)) {
            timeline->select_Cue(cues.at(place), true);
        } else {
            QVector<Cuedata_t *> changed{cues.at(place)};
            QVector<Cuedata_t> same{*cues.at(place)};
            timeline->change_Cues(changed, same);
        }
    }
    fresh.view(show.view.lower, show.view.upper);
    for (const PointerInput &input : show.inputs) {
        if (input.wheel_Steps != 0)
            fresh.wheel(input.at, input.wheel_Steps);
        else
            fresh.mouse(QEvent::MouseMove, input.at, Qt::NoButton, Qt::NoButton);
    }
    timeline->replot();
    return fresh.picture();
}
