/*
 * Routes panel requests to one of four panels and types their keys into a field. filterEvent opens
 * or closes them. open_keypanel_for serves the field, watching it so the panels close when it
 * hides or is destroyed. updatePosition then picks the panel by the field's object name (by the
 * cell's x in the manual-fire table) and moves it, and only that panel is shown. Each placement
 * tries candidate top-left points and takes the first that, clamped to the screen, overlaps no
 * served rectangle. inputPanel_type and is_first are file-wide state shared by these steps.
 */
#include "app/globals.h"
#include "input/softkeyboardcontext.h"

#include "input/keypad.h"
#include "input/softkeyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>


namespace {
// Written by updatePosition and read by open_keypanel_for straight after it, so it always names
// the panel chosen for the current field.
int inputPanel_type = NumericPanel;
// Only the keyboard's first placement uses a fixed spot; later ones start from wherever it was
// left, dragged or moved.
bool is_first = true;

/** Sends one key press with no modifiers to `target` unless it is gone. */
void press(const QPointer<QWidget> &target, int key, const QString &text)
{
    // A QPointer turns null when its widget is destroyed, so a field deleted between key and press
    // gets nothing.
    if (!target)
        return;
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers at once, so consecutive presses reach the field in the order sent.
    QCoreApplication::sendEvent(target, &event);
}

QRect united(const QList<QRect> &rects)
{
    // A default QRect is null and uniting with a null rect yields the other, so the union starts
    // at the first rect; an empty list gives a null rect.
    QRect area;
    for (const QRect &rect : rects)
        area |= rect;
    return area;
}

/** The name that chooses the panel: a cell editor has none, its table is its parent's parent. */
QString panel_owner_name(const QWidget *focus)
{
    if (!focus->objectName().isEmpty())
        return focus->objectName();
    const QObject *parent = focus->parent();
    const QObject *grandParent = parent ? parent->parent() : nullptr;
    return grandParent ? grandParent->objectName() : QString();
}
}

// The panels have no parent, so each is its own top-level window.
SoftKeyBoardContext::SoftKeyBoardContext()
    : keyboard(new SoftKeyBoard), numeric_panel(new MyInputPanel), hex_panel(new MyInputPanel_HEX),
      direction_panel(new MyInputPanel_DIR)
{
    connect(keyboard, &SoftKeyBoard::characterGenerated, this, &SoftKeyBoardContext::sendCharacter);
    connect(numeric_panel, &MyInputPanel::characterGenerated, this, &SoftKeyBoardContext::sendCharacter2);
    connect(hex_panel, &MyInputPanel_HEX::characterGenerated, this, &SoftKeyBoardContext::sendCharacter2);
    connect(direction_panel, &MyInputPanel_DIR::characterGenerated, this, &SoftKeyBoardContext::sendCharacter3);
    // Lets eventFilter see the keyboard's Resize events and move it clear again.
    keyboard->installEventFilter(this);
}

void SoftKeyBoardContext::set_screen(QWidget *window)
{
    screen = window;
}

QPoint SoftKeyBoardContext::screen_origin() const
{
    return screen ? screen->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
}

QWidget *SoftKeyBoardContext::panel_of(int type) const
{
    switch (type) {
    case HexPanel: return hex_panel;
    case KeyboardPanel: return keyboard;
    case DirectionPanel: return direction_panel;
    default: return numeric_panel;
    }
}

QWidget *SoftKeyBoardContext::field() const
{
    return served_field ? served_field.data() : QApplication::focusWidget();
}

void SoftKeyBoardContext::updatePosition()
{
    QWidget *focus = field();
    if (!focus)
        return;
    const QString name = panel_owner_name(focus);
    // The field's x relative to the screen; it tells the manual-fire table's columns apart.
    const int left = focus->mapToGlobal(QPoint(0, 0)).x() - screen_origin().x();

    static const QStringList keyboardFields{
        QStringLiteral("lineEdit_product_name"), QStringLiteral("lineEdit_manufacturer"),
        QStringLiteral("lineEdit_effect_name"), QStringLiteral("lineEdit_effect_description"),
        QStringLiteral("lineEdit_icon"),
        // The folder dialog's path.
        QStringLiteral("fileNameEdit")};
    static const QStringList hexFields{QStringLiteral("lineEdit_check_current_addr"),
                                       QStringLiteral("lineEdit_wireless_custome_id")};
    if (keyboardFields.contains(name)) {
        inputPanel_type = KeyboardPanel;
        place_keyboard(false);
    } else if (name == QLatin1String("tableWidget_manual_fire")) {
        // Column by x: a cell at x 200 gets the keyboard kept right of the Describe cell, one at x
        // 1000 the direction panel, one at x 500 the hex panel.
        if (left >= 121 && left <= 360) {
            inputPanel_type = KeyboardPanel;
            place_keyboard(true);
        } else if (left >= 951 && left <= 1049) {
            inputPanel_type = DirectionPanel;
            place_keypad(direction_panel, focus, 1120, 514, 308);
        } else {
            inputPanel_type = HexPanel;
            place_keypad(hex_panel, focus, 1060, 466, 356);
        }
    } else if (hexFields.contains(name)) {
        inputPanel_type = HexPanel;
        place_keypad(hex_panel, focus, 1060, 466, 356);
    } else {
        inputPanel_type = NumericPanel;
        // Any other name, an empty one included, gets the numeric panel.
        place_keypad(numeric_panel, focus, 1060, 541, 281);
    }
}

QRect SoftKeyBoardContext::screen_rect() const
{
    // Without a screen, a 1280 by 800 area at the global origin stands in.
    return QRect(screen_origin(), screen ? screen->size() : QSize(1280, 800));
}

QList<QRect> SoftKeyBoardContext::served_area(const QWidget *field) const
{
    // The field's own rectangle always comes first.
    QList<QRect> area{QRect(field->mapToGlobal(QPoint(0, 0)), field->size())};
    QList<const QWidget *> touched;
    const QWidget *window = field->window();
    if (window != screen) {
        // In a dialog the panel also leaves the buttons free that end the entry (OK, Cancel) and
        // the lists the entry chooses from.
        for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
            touched << button;
        for (const QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
            touched << list;
    } else if (const auto *form = qobject_cast<const QGroupBox *>(field->parentWidget())) {
        // On a page, the form the field belongs to: its Save and the fields typed next.
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
            touched << button;
        for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
            touched << edit;
    }
    // Hidden widgets are skipped, so they never push a panel away.
    for (const QWidget *widget : touched) {
        if (widget->isVisible())
            area << QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    return area;
}

QPoint SoftKeyBoardContext::free_place(const QSize &panel, const QList<QPoint> &choices, const QList<QRect> &served) const
{
    const QRect bounds = screen_rect();
    auto inside = [&](const QPoint &at) {
        // Clamps a choice so the panel fits: with bounds 0..1279 and a panel 800 wide, x 600
        // becomes qBound(0, 600, 480) = 480.
        return QPoint(qBound(bounds.left(), at.x(), bounds.right() + 1 - panel.width()),
                      qBound(bounds.top(), at.y(), bounds.bottom() + 1 - panel.height()));
    };
    for (const QPoint &choice : choices) {
        const QRect place(inside(choice), panel);
        // Tested against each served rectangle, not their union, so a place in a gap between them
        // still counts as free.
        if (std::none_of(served.begin(), served.end(), [&](const QRect &r) { return r.intersects(place); }))
            return place.topLeft();
    }
    // When every choice overlaps something, the first choice, clamped, wins and the panel may
    // cover served widgets.
    return inside(choices.first());
}

QList<QPoint> SoftKeyBoardContext::places_above_and_below(const QPoint &first, const QSize &panel,
                                                          const QList<QRect> &served) const
{
    const QRect area = united(served);
    const QRect bounds = screen_rect();
    // Example: served union top 200, bottom 300, panel 250 high gives below y 311 (a 10 px gap,
    // bottom being inclusive) and above y 200 - 10 - 250 = -60, which free_place clamps to the
    // screen's top.
    return {first, QPoint(first.x(), area.bottom() + 11), QPoint(first.x(), area.top() - 10 - panel.height()),
            QPoint(first.x(), bounds.bottom() + 1 - panel.height()), QPoint(first.x(), bounds.top())};
}

void SoftKeyBoardContext::place_keyboard(bool describeCell)
{
    const QPoint origin = screen_origin();
    if (is_first) {
        keyboard->move(origin + QPoint(330, 430));
        is_first = false;
    }
    // A "Describe" cell is edited left of x 365: keep the keyboard off it.
    if (describeCell && keyboard->x() - origin.x() <= 364)
        keyboard->move(origin.x() + 365, keyboard->y());
    // Runs after the Describe adjustment, so it only shifts the keyboard vertically from that x.
    keep_keyboard_clear();
}

void SoftKeyBoardContext::keep_keyboard_clear()
{
    QWidget *served = field();
    // With no field the area is empty and the first choice, the current position, is taken, only
    // clamped into the screen.
    const QList<QRect> area = served ? served_area(served) : QList<QRect>();
    // The keyboard is too wide to stand beside a field: it moves up or down only.
    keyboard->move(free_place(keyboard->size(), places_above_and_below(keyboard->pos(), keyboard->size(), area), area));
}

void SoftKeyBoardContext::place_keypad(QWidget *keypad, QWidget *field, int xMax, int aboveFrom, int aboveOffset)
{
    const QPoint origin = screen_origin();
    const int h = field->height();
    // 9 px below the field's bottom, relative to the screen origin.
    const QPoint p = field->mapToGlobal(QPoint(0, h + 9)) - origin;
    // Low fields get the panel above: a field 30 high whose p.y is 639 gives, for the numeric
    // panel (541, 281), y = 639 - 29 - 281 = 329.
    const int y = p.y() >= aboveFrom ? p.y() - (h - 1) - aboveOffset : p.y();
    const QList<QRect> served = served_area(field);
    const QRect area = united(served);
    // The x is capped at xMax.
    QList<QPoint> choices = places_above_and_below(origin + QPoint(qMin(p.x(), xMax), y), keypad->size(), served);
    // Where the place beside the field is taken (a dialog's buttons), right or left of all it serves.
    choices.insert(1, QPoint(area.right() + 11, area.top()));
    // After the inserts the order is: beside the field, right of the served area, left of it,
    // below, above, screen foot, screen head.
    choices.insert(2, QPoint(area.left() - 10 - keypad->width(), area.top()));
    keypad->move(free_place(keypad->size(), choices, served));
}

void SoftKeyBoardContext::follow_modal_dialog(QWidget *panel)
{
    QWidget *modal = QApplication::activeModalWidget();
    // winId() creates the native window, so windowHandle() below is not null.
    panel->winId();
    QWindow *dialogWindow = modal ? modal->windowHandle() : nullptr;
    // With no modal dialog the parent becomes null, releasing any earlier dialog.
    if (panel->windowHandle()->transientParent() != dialogWindow)
        panel->windowHandle()->setTransientParent(dialogWindow);
}

void SoftKeyBoardContext::serve(QWidget *field)
{
    // Serving the same field again installs no second filter.
    if (served_field == field)
        return;
    // The old field is no longer watched, so its hiding later closes nothing.
    if (served_field)
        served_field->removeEventFilter(this);
    served_field = field;
    if (field)
        field->installEventFilter(this);
}

bool SoftKeyBoardContext::eventFilter(QObject *watched, QEvent *event)
{
    // The panels close with their field: hidden, or gone with its dialog.
    if (watched == served_field && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
        // serve(nullptr) first drops the filter from a field that may be going away.
        serve(nullptr);
        close_keypanel();
    } else if (watched == keyboard && event->type() == QEvent::Resize && keyboard->isVisible()) {
        keep_keyboard_clear();
    }
    // Events are passed on, never consumed here.
    return QObject::eventFilter(watched, event);
}

void SoftKeyBoardContext::open_keypanel()
{
    open_keypanel_for(QApplication::focusWidget());
}

void SoftKeyBoardContext::open_keypanel_for(QWidget *field)
{
    serve(field);
    updatePosition();
    // One panel is shown and the other three hidden, so moving to another kind of field swaps
    // panels.
    for (int type : {NumericPanel, HexPanel, KeyboardPanel, DirectionPanel}) {
        QWidget *panel = panel_of(type);
        if (type == inputPanel_type) {
            follow_modal_dialog(panel);
            panel->show();
        } else {
            panel->hide();
        }
    }
}

void SoftKeyBoardContext::close_keypanel()
{
    numeric_panel->hide();
    hex_panel->hide();
    direction_panel->hide();
    keyboard->hide();
}

bool SoftKeyBoardContext::filterEvent(const QEvent *event)
{
    switch (event->type()) {
    // True tells the caller the event was handled.
    case QEvent::RequestSoftwareInputPanel:
        open_keypanel();
        return true;
    case QEvent::CloseSoftwareInputPanel:
        close_keypanel();
        return true;
    default:
        return false;
    }
}

void SoftKeyBoardContext::sendCharacter(int key)
{
    const QPointer<QWidget> target = field();
    // The key code goes as is; the text is its low 16 bits as one character.
    press(target, key, QString(QChar(key & 0xFFFF)));
}

void SoftKeyBoardContext::sendCharacter2(QChar character)
{
    const QPointer<QWidget> target = field();
    if (!target)
        return;
    // From the numeric and hex panels 'b' and 'e' mean Backspace and Enter; the text keeps the
    // letter.
    if (character == QLatin1Char('b'))
        press(target, Qt::Key_Backspace, QStringLiteral("b"));
    else if (character == QLatin1Char('e'))
        press(target, Qt::Key_Enter, QStringLiteral("e"));
    else
        press(target, character.unicode(), QString(character));
    // Every character is followed by a second press with the same code and empty text.
    press(target, character.unicode(), QString());
}

void SoftKeyBoardContext::sendCharacter3(QString character)
{
    const QPointer<QWidget> target = field();
    if (!target)
        return;
    // "e" is Enter; any other text is a direction.
    if (character == QLatin1String("e")) {
        press(target, Qt::Key_Enter, character);
    } else {
        // A direction text is at most three characters: replace the one before the cursor.
        for (int i = 0; i < 3; ++i)
            press(target, Qt::Key_Backspace, character);
        press(target, Qt::Key_Multi_key, character);
    }
    // As in sendCharacter2, a second press with empty text follows.
    press(target, Qt::Key_Multi_key, QString());
}
