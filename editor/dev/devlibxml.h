#pragma once
// Device library files ("dev_KORVAL*.xml", "dev_USER*.xml"): Root > Product > Effect,
// shared with the controller, whose own writer omits four texts and the blanks in lists.

#include "model/records.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidget;

/** Highest channel count the controller accepts for a device type. */
constexpr int max_Lib_Channels = 128;
/** Longest effect the effect page can show and keep unchanged (9999.99 s). */
constexpr int max_Effect_Ms = 9999990;

/** Appends one new type per product of path to types, each with the given page.
 *  False when the file cannot be opened or holds no root element; then path is emptied.
 *  Values outside their ranges are dropped, clamped or refused, and a malformed tail ends
 *  the reading; each such finding is appended to problems (when given) as a readable line. */
bool lib_Read_Xml(int page, QString &path, QVector<Devdata_t *> &types, QStringList *problems = nullptr);

/** Replaces path with types, atomically; false (nothing changed) when it cannot be written. */
bool lib_Write_Xml(const QString &path, const QVector<Devdata_t *> &types);

/** Clears tree and lists each type (top level, in order) with its effects as children. */
void fill_Dev_Tree(QTreeWidget *tree, const QVector<Devdata_t *> &types);

/** Milliseconds as the file writes them: seconds with exactly two decimals. */
QString duration_Text(int ms);
/** Seconds (as a file or a form holds them) to the nearest millisecond. */
int seconds_To_Ms(double seconds);
