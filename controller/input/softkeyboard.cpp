/*
 * A full on-screen keyboard with an English mode and a pinyin mode; pinyin looks syllables up in a
 * dictionary read from a resource and offers candidate characters on pages. The constructor
 * collects every key into key_buttons in a fixed order, and those positions are the indices that
 * the key-index names test. Every key routes to buttonClicked, which dispatches to english_key or
 * pinyin_key. In pinyin mode the typed syllable, page and highlighted candidate live in
 * current_pinyin, candidate_page and candidate_index, and they change only through ShowChinese.
 */
#include "input/softkeyboard.h"

#include "ui_softkeyboard.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QString OnColour = QStringLiteral("rgb(112,107,102)");
const QString OffColour = QStringLiteral("rgb(67,63,59)");
}

SoftKeyBoard::SoftKeyBoard(QWidget *parent)
    : form(new Ui::SoftKeyBoard)
{
    Q_INIT_RESOURCE(pinyin);
    // setParent without flags would reset the window flags that InputPanel set, so the current
    // flags are passed back in.
    if (parent)
        setParent(parent, windowFlags());
    form->setupUi(this);
    hide();
    form->btn_caplock_->setStyleSheet(key_sheet(QStringLiteral("btn_caplock_"), false));
    form->btn_shift_->setStyleSheet(key_sheet(QStringLiteral("btn_shift_"), false));
    // Toggles the mode once from its initial value. This also lays the keyboard out through
    // show_mode, and loads the dictionary if the new mode is pinyin.
    on_btn_language__clicked(true);

    auto button = [this](const QString &name) { return findChild<QPushButton *>(name); };
    // Indices start with the 26 letters a to z; english_key and pinyin_key treat every index below
    // FirstLetter + LetterCount as a letter.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        key_buttons << button(QStringLiteral("char_%1_").arg(QLatin1Char(letter)));
    // These are the twenty symbol keys. num_7_ comes last so that symbol_of can take Num7 as the
    // end of the symbol range and special-case its text.
    for (const char *name : {"num_0_", "num_1_", "num_2_", "num_3_", "num_4_", "num_5_", "num_6_", "num_8_",
                             "num_9_", "btn_left_bracket_", "btn_right_bracket_", "btn_slash_", "btn_quota_",
                             "btn_semicolon_", "btn_backslash_", "btn_comma_", "btn_dot_", "btn_add_",
                             "btn_dec_", "num_7_"})
        key_buttons << button(QLatin1String(name));
    for (int i = 0; i < WordCount; ++i) {
        word_keys << button(QStringLiteral("word_%1_").arg(i));
        word_keys.last()->setStyleSheet(key_sheet(word_keys.last()->objectName(), false));
    }
    key_buttons << word_keys;
    // A key with nothing to choose is not shown, and the others keep their places.
    for (QPushButton *key : word_keys + QVector<QPushButton *>{form->btn_last_, form->btn_next_}) {
        QSizePolicy policy = key->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        key->setSizePolicy(policy);
    }
    show_candidate_keys();
    for (const char *name : {"btn_up_", "btn_down_", "btn_left_", "btn_right_", "btn_enter_",
                             "btn_backspace_", "btn_space_"})
        key_buttons << button(QLatin1String(name));
    // findChild gives null for a name missing from the form; the assert catches that and also a
    // wrong total.
    Q_ASSERT(key_buttons.size() == KeyCount && !key_buttons.contains(nullptr));
    route_keys(QList<QAbstractButton *>(key_buttons.cbegin(), key_buttons.cend()));
}

SoftKeyBoard::~SoftKeyBoard() { delete form; }

// One style sheet per key, selected by object name, so restyling one key leaves the others alone.
// on picks the lighter background, for a highlighted candidate or a set shift or caps key.
QString SoftKeyBoard::key_sheet(const QString &name, bool on)
{
    return QStringLiteral("#%1{color: rgb(255,255,255);background-color:%2;border-radius: 7px;}"
                          "#%1:pressed{background-color: rgb(33,30,27);}")
        .arg(name, on ? OnColour : OffColour);
}

int SoftKeyBoard::key_index(QWidget *key) const
{
    // -1 for a widget that is not one of the keys.
    return key_buttons.indexOf(static_cast<QPushButton *>(key));
}

bool SoftKeyBoard::GetBtnText(QWidget *btn, QString &text, int start, int count)
{
    text.clear();
    const int index = key_index(btn);
    // text stays empty when btn lies outside [start, start + count).
    if (index >= start && index < start + count)
        text = key_buttons[index]->text();
    return true;
}

QChar SoftKeyBoard::symbol_of(int index) const
{
    if (index < FirstSymbol || index > Num7)
        return QChar();
    // The text holds two lines: the character at 0 is used with shift, and the one at 2, after the
    // newline, without it.
    const QString text = key_buttons[index]->text();
    if (shift_on)
        return text.at(0);
    // "&&\n7": the doubled ampersand shows as one, so the 7 comes one place later.
    return text.at(index == Num7 ? 3 : 2);
}

int SoftKeyBoard::command_code(int index) const
{
    switch (index) {
    case BtnUp: return Qt::Key_Up;
    case BtnDown: return Qt::Key_Down;
    case BtnLeft: return Qt::Key_Left;
    case BtnRight: return Qt::Key_Right;
    case BtnEnter: return Qt::Key_Enter;
    case BtnBackspace: return Qt::Key_Backspace;
    // Space has no Qt key code here and goes out as the character ' '.
    case BtnSpace: return ' ';
    // 0 means no command, and callers test for it.
    default: return 0;
    }
}

void SoftKeyBoard::buttonClicked(QWidget *w)
{
    const int index = key_index(w);
    if (index < 0)
        return;
    if (pinyin_mode)
        pinyin_key(index);
    else
        english_key(index);
}

void SoftKeyBoard::english_key(int index)
{
    if (index < FirstLetter + LetterCount) {
        QChar letter = key_buttons[index]->text().at(0);
        if (shift_on)
            letter = letter.isUpper() ? letter.toLower() : letter.toUpper();
        emit characterGenerated(letter.unicode());
    } else if (const QChar symbol = symbol_of(index); !symbol.isNull()) {
        emit characterGenerated(symbol.unicode());
    } else if (const int code = command_code(index)) {
        emit characterGenerated(code);
    }
}

void SoftKeyBoard::pinyin_key(int index)
{
    int code = 0;
    if (index < FirstLetter + LetterCount) {
        // A letter extends the syllable and restarts at page 0 with the first candidate. It is
        // lowercased, so caps lock does not change lookups.
        ShowChinese(current_pinyin + key_buttons[index]->text().at(0).toLower(), 0, 0);
    } else if (index >= FirstWord && index < FirstWord + WordCount) {
        const QString candidate = key_buttons[index]->text();
        if (candidate.isEmpty())
            return;
        code = candidate.at(0).unicode();
        // Choosing a candidate types its first character and clears the syllable and candidates.
        ShowChinese(QString(), 0, 0);
    } else {
        // Symbols are typed at once. For a command key symbol_of gives a null character, so code
        // stays 0.
        code = symbol_of(index).unicode();
    }

    // While a syllable is pending, the command keys act on the candidates instead of being typed.
    // A letter also lands here, where the default case does nothing.
    if (!current_pinyin.isEmpty()) {
        switch (index) {
        case BtnUp: on_btn_last__clicked(); break;
        case BtnDown: on_btn_next__clicked(); break;
        case BtnLeft:
            if (candidate_index >= 1)
                ShowChinese(current_pinyin, candidate_page, candidate_index - 1);
            break;
        case BtnRight:
            // ShowChinese resets an index past the last candidate key to 0.
            if (candidate_index <= 10)
                ShowChinese(current_pinyin, candidate_page, candidate_index + 1);
            break;
        case BtnEnter:
        // Enter and Space commit the highlighted candidate. If that key is blank, nothing is
        // typed, but the syllable is still cleared.
        case BtnSpace: {
            const QString candidate = word_keys[candidate_index]->text();
            if (!candidate.isEmpty())
                code = candidate.at(0).unicode();
            ShowChinese(QString(), 0, 0);
            break;
        }
        // Dropping the only letter of a syllable leaves it empty, which clears the candidates.
        case BtnBackspace: ShowChinese(current_pinyin.chopped(1), 0, 0); break;
        default: break;
        }
    } else if (const int command = command_code(index)) {
        code = command;
    }
    if (code)
        emit characterGenerated(code);
}

bool SoftKeyBoard::InitChinese()
{
    // The dictionary is read once; later calls return at once.
    if (!pinyin_dict.isEmpty())
        return true;
    QFile file(QStringLiteral(":/FontLibrary.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int lines = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        // Reading stops at the first line of three characters or fewer, such as a blank line.
        if (line.size() <= 3)
            break;
        // A line holds the character, a separator and the syllable. For "X pin\n", mid(2, 3) gives
        // "pin", and X is appended to that syllable's list in file order.
        pinyin_dict[line.mid(2, line.size() - 3)].append(line.left(1));
        ++lines;
    }
    qDebug().noquote() << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"))
                       << "pinyin lines read:" << lines;
    // Also true when no line was read.
    return true;
}

void SoftKeyBoard::ShowChinese(QString pinyin, int page, int index)
{
    page = qMax(page, 0);
    // Indices out of range fall back to the first key, and pages below 0 to page 0, so "last" on
    // the first page just redisplays it.
    if (index < 0 || index >= WordCount)
        index = 0;
    const auto found = pinyin_dict.constFind(pinyin);
    const bool known = found != pinyin_dict.constEnd();
    form->lab_pinying_->setText(pinyin);
    // For a known syllable whose list ends before this page, only the label changes: "next" on the
    // last page keeps the current candidates, page and index.
    if (known && found->size() <= WordCount * page)
        return;

    QStringList shown;
    for (int i = 0; i < WordCount; ++i) {
        const int entry = WordCount * page + i;
        // Page p shows entries from p·WordCount onward. Keys past the list's end are blanked, and
        // so are all keys for an unknown syllable.
        word_keys[i]->setText(known && entry < found->size() ? found->at(entry) : QString());
        word_keys[i]->setStyleSheet(key_sheet(word_keys[i]->objectName(), false));
        shown << QStringLiteral("%1:%2").arg(i).arg(word_keys[i]->text());
    }
    qDebug().noquote() << "candidates" << shown.join(QLatin1Char(' '));
    // If the requested key is blank, the previous highlight index is kept, and it is highlighted
    // only when its key has text.
    const int chosen = word_keys[index]->text().isEmpty() ? candidate_index : index;
    if (!word_keys[chosen]->text().isEmpty())
        word_keys[chosen]->setStyleSheet(key_sheet(word_keys[chosen]->objectName(), true));
    // Stored even for an unknown syllable, so further letters keep building on it.
    current_pinyin = pinyin;
    candidate_page = page;
    candidate_index = chosen;
    show_candidate_keys();
}

void SoftKeyBoard::show_candidate_keys()
{
    bool any = false;
    for (QPushButton *key : qAsConst(word_keys)) {
        key->setVisible(!key->text().isEmpty());
        any = any || !key->text().isEmpty();
    }
    // The paging keys are shown only while some candidate is shown.
    form->btn_last_->setVisible(any);
    form->btn_next_->setVisible(any);
}

void SoftKeyBoard::on_btn_next__clicked() { ShowChinese(current_pinyin, candidate_page + 1, 0); }

void SoftKeyBoard::on_btn_last__clicked() { ShowChinese(current_pinyin, candidate_page - 1, 0); }

void SoftKeyBoard::on_btn_enter__clicked() { hide(); }

void SoftKeyBoard::on_btn_shift__clicked()
{
    shift_on = !shift_on;
    form->btn_shift_->setStyleSheet(key_sheet(QStringLiteral("btn_shift_"), shift_on));
}

void SoftKeyBoard::hideEvent(QHideEvent *event)
{
    // Shift is released on every hide, so the next showing starts unshifted; caps lock stays as it
    // is.
    if (shift_on)
        on_btn_shift__clicked();
    InputPanel::hideEvent(event);
}

void SoftKeyBoard::on_btn_caplock__clicked()
{
    caps_lock = !caps_lock;
    form->btn_caplock_->setStyleSheet(key_sheet(QStringLiteral("btn_caplock_"), caps_lock));
    set_caps_lock_texts();
}

void SoftKeyBoard::set_caps_lock_texts()
{
    for (int i = 0; i < LetterCount; ++i)
        key_buttons[FirstLetter + i]->setText(QChar((caps_lock ? 'A' : 'a') + i));
}

void SoftKeyBoard::on_btn_language__clicked(bool)
{
    // Caps lock is switched off first at each mode change.
    if (caps_lock)
        on_btn_caplock__clicked();
    pinyin_mode = !pinyin_mode;
    if (pinyin_mode && !InitChinese())
        qDebug() << "open chinese.txt failed.";
    show_mode();
}

void SoftKeyBoard::show_mode()
{
    form->btn_language_->setText(pinyin_mode ? QStringLiteral("中文/英文") : QStringLiteral("英文/中文"));
    form->widget_chinese_->setVisible(pinyin_mode);
    // In pinyin mode the candidate strip takes the top 100 pixels and the keys sit below it.
    const int keysTop = pinyin_mode ? 100 : 0;
    // Shown, the keyboard grows or shrinks at its top: the keys stay under the operator's finger.
    if (isVisible())
        move(x(), y() + form->widget_keyboard_->y() - keysTop);
    // With the keys at y 0, switching to pinyin moves a shown window up by 100, the same amount
    // its height grows from 270 to 370.
    form->widget_keyboard_->move(0, keysTop);
    resize(1188, pinyin_mode ? 370 : 270);
}

void SoftKeyBoard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A left press starts a drag, and each move then shifts the window by the pointer's travel
        // since the last event.
        drag_origin = event->globalPos();
        dragging = true;
    }
    // Ignored, so the event still goes on to the parent widget.
    event->ignore();
}

void SoftKeyBoard::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging) {
        move(pos() + event->globalPos() - drag_origin);
        drag_origin = event->globalPos();
    }
    event->ignore();
}

void SoftKeyBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging = false;
    event->ignore();
}

void SoftKeyBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A half-transparent grey fills the whole window behind the keys.
    painter.fillRect(rect(), QColor(153, 153, 153, 127));
}

void SoftKeyBoard::changeEvent(QEvent *event)
{
    // Only the words are translated: the letters, the syllable and its candidates stay as they are.
    if (event->type() == QEvent::LanguageChange) {
        form->retranslateUi(this);
        // After retranslateUi, the candidate keys' visibility is worked out again from their
        // texts.
        show_candidate_keys();
    }
}
