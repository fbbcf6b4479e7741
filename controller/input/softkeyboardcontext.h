#pragma once
// The application's one input context: it chooses the on-screen panel for the field that has the focus
// by the field's object name, places it beside the field and types the panel's keys into the field.

#include <QObject>
#include <QPointer>

class MyInputPanel;
class MyInputPanel_DIR;
class MyInputPanel_HEX;
class QEvent;
class QWidget;
class SoftKeyBoard;

class SoftKeyBoardContext : public QObject
{
    Q_OBJECT
public:
    SoftKeyBoardContext();

    QString identifierName() const { return QStringLiteral("SoftKeyBoardContext"); }
    QString language() const { return QStringLiteral("en_US"); }
    void reset() {}
    bool isComposing() const { return false; }
    /** Opens the panel on a request-panel event, hides all on a close-panel event; true for those two. */
    bool filterEvent(const QEvent *event);

    /** Chooses and places the panel for the focused widget; shows nothing. */
    void updatePosition();
    void open_keypanel();
    void close_keypanel();

    /** Panel positions count from this window's top-left corner, the screen's on the board. */
    void set_screen(QWidget *screen);

    SoftKeyBoard *keyboard;
    MyInputPanel *numeric_panel;
    MyInputPanel_HEX *hex_panel;
    MyInputPanel_DIR *direction_panel;

private slots:
    void sendCharacter(int key);
    void sendCharacter2(QChar character);
    void sendCharacter3(QString character);

private:
    QWidget *panel_of(int type) const;
    QPoint screen_origin() const;
    void place_keyboard(bool describeCell);
    void place_keypad(QWidget *keypad, QWidget *field, int xMax, int aboveFrom, int aboveOffset);
    /** Qt 5 blocks every window outside an open application-modal dialog: a panel shown meanwhile
     *  becomes the dialog's transient child, so it still takes touches. */
    void follow_modal_dialog(QWidget *panel);

    QPointer<QWidget> screen;
};

/** Panel numbers of inputPanel_type. */
enum InputPanelType { NumericPanel = 1, HexPanel = 2, KeyboardPanel = 3, DirectionPanel = 4 };

