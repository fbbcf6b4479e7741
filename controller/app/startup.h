#pragma once
// Start-up of Tessaron2 before and around the window: the board preparation, the language, the
// fonts and the reboot.

#include <QString>
#include <QStringList>

#include <vector>

class QMainWindow;

/** The application object's arguments (argv's null end included): the program's own, and on the
 *  board its display, Qt's linuxfb on the frame buffer with evdev touch, keys and mouse, whatever
 *  the operator's environment or arguments named. */
std::vector<char *> application_arguments(int argc, char **argv);

/** Board preparation before the application object exists: watchdog, program backup, links, pins. */
void system_init();

/** The board reboots: what must be written beside the loop is written first (within the quit's
 *  bound), then "reboot" runs, never waited for. */
void reboot_controller();

/** The program's end, after its window went with the work beside the loop: how long the quit took
 *  is logged, and status returned. When a job beside the loop still runs (one its bound left), the
 *  program ends at once without its exit handlers, which would free what that job reads. */
int end_program(int status);

/** True when both files exist and first was modified in a later second than second. */
bool mtime_compare(const QString &first, const QString &second);

/** Byte strings of the system (file names, file contents read as local text) are UTF-8, whatever
 *  the locale says; translations and literals are UTF-8 in Qt 5 already. */
void use_utf8_codecs();
/** Letters every text the form names no family for in WenQuanYi Micro Hei, the board's font, as the
 *  forms were laid out for it; without that family (fonts-wqy-microhei) Qt's default stays. */
void use_board_font();

/** The languages offered: "/korval/language_list", one plain name a line (empty when missing). */
QStringList read_language_list();

/**
 * Reads "/korval/language" into language_name and loads its catalogue into translator. A name
 * that is not a plain name of the language list, or whose catalogue is missing, empty or not
 * loadable, gives English.
 */
void load_language();

/** Makes name the language and loads its catalogue into translator; a name that is not a plain
 *  name of the language list, or whose catalogue is missing, empty or not loadable, gives English.
 *  Qt's own catalogue of the language (qttranslations5-l10n) is installed beside it. */
void load_language_catalogue(const QString &name);

/** Writes language_name into "/korval/language", whole, then "sync". */
void save_language_name();

/** Full screen without a cursor; on the simulated board in a window with the cursor when
 *  $TESSARON_WINDOWED is set. The
 *  first paint of its page is logged ("first page painted"). */
void show_main_window(QMainWindow &window);
