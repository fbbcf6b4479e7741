#pragma once
// Editor-wide values. The four atomics are shared with the preview thread and the
// waveform workers; everything else is used on the GUI thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

extern QString project_Dir;      ///< full path of the open project file (folder + "/" + name + ".pro")
extern QString music_Path;
extern QString krvl_Lib_Path;
extern QString user_Lib_Path;
extern QString pyro_Lib_Path;
extern QString dot_Path;

/** Indexed by file kind: 0 music, 1 maker library, 2 user library, 3 pyro library. */
extern const QStringList file_Folder;
extern const QStringList file_Filter;

extern std::atomic<qint64> music_Offset;  ///< show time in ms at which the music starts
extern std::atomic<qint64> music_Boots;   ///< gain of the drawn waveform
extern std::atomic<qint64> dot_Time;      ///< seconds since 1970 (UTC) of the last download file
extern std::atomic<quint8> play_State;    ///< 0 music plays, 1 runs outside the music, 2 paused, 3 stopped
extern std::atomic<int> cur_Cue_Row;

/** Indexed by the MIDI time code rate code 0 to 3. */
extern const QList<int> midi_Fps_Table;
extern const QList<double> midi_Quarter_Ms_Table;

/** Empties the music and library paths and resets music offset, gain and download time,
 *  so that a new project inherits nothing of the previous one. */
void reset_Show_Globals();

/** The folder of the open project: project_Dir without its last "/" part. */
QString project_Folder();
