#pragma once
// Walking runs of sibling elements in the project file and the clipboard's cue XML, and the
// checks of the values read from them.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <initializer_list>

class QXmlStreamReader;

/** True at a start element named one of names, reading forward (at any depth) to the next
 *  one when the reader is elsewhere; false when the document ends or breaks first. */
bool seek_Start(QXmlStreamReader &xml, std::initializer_list<const char *> names);
/** Reads forward to the next start or end element: a following sibling, or the parent's end. */
void next_Tag(QXmlStreamReader &xml);
/** True while the reader stands at a start element called name. */
bool at_Start(const QXmlStreamReader &xml, const char *name);

/** Names the element a reported problem was found in; called only when there is one, since
 *  a large file has many elements and rarely a problem. */
using ProblemPlace = std::function<QString()>;

/** count values taken from the ","-separated numbers of text, 0 where text has none; values
 *  outside 0-255 are held at the limits and reported with where. */
QVector<int> split_Dmx_Values(QStringRef text, int count, const ProblemPlace &where, QStringList *problems);
/** Logs line and adds it to problems when given. */
void report_Problem(QStringList *problems, const QString &line);
