#pragma once
// The application's one input context: it chooses the on-screen panel for the field that has the focus
// by the field's object name, places it beside the field and types the panel's keys into the field.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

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
    /** Opens the panel of the focused field. */
    void open_keypanel();
    /** Opens the panel of field, which then takes the panel's keys (also before its window is active). */
    void open_keypanel_for(QWidget *field);
    void close_keypanel();

    /** Panel positions count from this window's top-left corner, the screen's on the board. */
    void set_screen(QWidget *screen);

    SoftKeyBoard *keyboard;
    MyInputPanel *numeric_panel;
    MyInputPanel_HEX *hex_panel;
    MyInputPanel_DIR *direction_panel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void sendCharacter(int key);
    void sendCharacter2(QChar character);
    void sendCharacter3(QString character);

private:
    QWidget *panel_of(int type) const;
    /** The field the panels type into: the one served, else the focused widget. */
    QWidget *field() const;
    QPoint screen_origin() const;
    QRect screen_rect() const;
    /** What a panel for field must leave free: the field and, in a dialog, the dialog's buttons
     *  and lists; on a page, the buttons and fields of the field's group box. */
    QList<QRect> served_area(const QWidget *field) const;
    /** The first of choices, moved inside the screen, where a panel of that size covers nothing
     *  served; the first choice when none does. */
    QPoint free_place(const QSize &panel, const QList<QPoint> &choices, const QList<QRect> &served) const;
    /** first, then below and above the served area, then at the screen's foot and head. */
    QList<QPoint> places_above_and_below(const QPoint &first, const QSize &panel, const QList<QRect> &served) const;
    void place_keyboard(bool describeCell);
    /** Moves the keyboard up or down, off the field it serves and inside the screen. */
    void keep_keyboard_clear();
    void place_keypad(QWidget *keypad, QWidget *field, int xMax, int aboveFrom, int aboveOffset);
    /** Makes field the one the panels serve; they close when it hides or goes. */
    void serve(QWidget *field);
    /** Qt 5 blocks every window outside an open application-modal dialog: a panel shown meanwhile
     *  becomes the dialog's transient child, so it still takes touches. */
    void follow_modal_dialog(QWidget *panel);

    QPointer<QWidget> screen;
    QPointer<QWidget> served_field;
};

/** Panel numbers of inputPanel_type. */
enum InputPanelType { NumericPanel = 1, HexPanel = 2, KeyboardPanel = 3, DirectionPanel = 4 };

