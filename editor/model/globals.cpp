/*
 * Defines the editor-wide values declared in the header with their start values;
 * reset_Show_Globals puts the per-show ones back so a newly opened project starts from them.
 */
#include "globals.h"

QString project_Dir;
QString music_Path;
QString krvl_Lib_Path;
QString user_Lib_Path;
QString pyro_Lib_Path;
QString dot_Path;

const QStringList file_Folder = {"download", "xml", "xml", "xml"};
const QStringList file_Filter = {"(*.wav)", "(dev_KORVAL*.xml)", "(dev_USER*.xml)", "(pyro_KORVAL*.xlsx)"};

std::atomic<qint64> music_Offset{0};
std::atomic<qint64> music_Boots{0};
std::atomic<qint64> dot_Time{0};
std::atomic<quint8> play_State{0};
std::atomic<int> cur_Cue_Row{0};

const QList<int> midi_Fps_Table = {24, 25, 30, 30};
const QList<double> midi_Quarter_Ms_Table = {10.4, 10.0, 8.34, 8.33};

QString project_Folder()
{
    // "/shows/a.pro" gives "/shows"; with no '/' lastIndexOf is -1 and left(-1) returns the whole
    // string.
    return project_Dir.left(project_Dir.lastIndexOf('/'));
}

void reset_Show_Globals()
{
    music_Path.clear();
    krvl_Lib_Path.clear();
    user_Lib_Path.clear();
    pyro_Lib_Path.clear();
    music_Offset = 0;
    music_Boots = 1;
    dot_Time = 0;
}
