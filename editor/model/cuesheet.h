#pragma once
// Rows of the show's cue-list sheet: the cue workbook's "cue" sheet and the download file's CSV twin.

#include "records.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

/** The cue-list sheet of cues, as a list of rows (each a QVariantList of texts and integers).
 *  Row 1: the 33 column titles, translated in the context "AddCue". Then one row per cue in list
 *  order: notes give none, an empty cue 13 cells starting with "Empty", a device cue 17 cells
 *  starting with "Dmx", a pyro cue 33 cells starting with "Pyro". */
QVariantList cue_Sheet_Rows(const QVector<Cuedata_t *> &cues);
/** Row 1 of the sheet: the 33 column titles. */
QVariantList cue_Sheet_Title_Row();
/** The sheet's row of cue (see cue_Sheet_Rows); empty for a note. */
QVariantList cue_Sheet_Row(const Cuedata_t &cue);

/** The 33 column titles in English, whatever the editor's language. */
QStringList english_Column_Titles();

/** A firing address as three upper-case hexadecimal digits: module 10, channel 3 gives "0A3". */
QString addr_Label(const Addr_t &addr);
/** addr_Label(addr) appended to text. */
void append_Addr_Label(QString &text, const Addr_t &addr);
/** A cue's addresses appended to text, joined by ",": a device cue's devices' DMX start addresses
 *  in decimal, any other cue's firing addresses as addr_Label writes them. */
void append_Addresses(QString &text, const Cuedata_t &cue);
/** Milliseconds as seconds with two decimals: 1500 gives "1.50". */
QString seconds_Text(int ms);
/** seconds_Text(ms) appended to text. */
void append_Seconds(QString &text, int ms);
/** value in decimal appended to text, as QString::number writes it. */
void append_Decimal(QString &text, int value);
/** The symbol of a cue mode 0 to 4 ("↑↑↑", "→", "←", "→←", "←→"); empty for any other mode. */
QString mode_Name(int mode);
