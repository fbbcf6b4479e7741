#pragma once
// Why an upload to the controller failed, told to the user in words through the translator, naming
// the file. The link thread fills it in; the GUI thread writes the text in the language shown.

#include <QCoreApplication>
#include <QMetaType>
#include <QString>

struct UploadFailure
{
    Q_DECLARE_TR_FUNCTIONS(UploadFailure)

public:
    enum Cause {
        None,             ///< every file replaced its old one
        Unreadable,       ///< the file on this computer could not be read
        Bad_Name,         ///< the name holds a control character, which an FTP command cannot carry
        No_Answer,        ///< no FTP reply came from the controller's address
        Login_Refused,    ///< the user name or password of the link settings was refused
        Refused,          ///< the controller refused to store the file in its show folder
        Disk_Full,
        Connection_Lost,
        Stalled,          ///< the transfer stayed still too long and was given up
        Incomplete,       ///< the controller holds another size than was sent
        Not_Replaced,     ///< the file arrived whole but could not be renamed over the old one
        Other,
    };

    Cause cause = None;
    /** The file's name, without its folder. */
    QString file;
    /** The controller's address. */
    QString server;
    /** The system's or FTP library's own words, for Unreadable and Other. */
    QString detail;
    /** False once some file of the upload replaced its old one. */
    bool old_Files_Kept = true;

    bool failed() const { return cause != None; }
    /** The message the user reads, in the current language. */
    QString text() const;
};

Q_DECLARE_METATYPE(UploadFailure)
