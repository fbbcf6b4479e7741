#pragma once
// The full on-screen keyboard: English keys with a latching shift and caps lock, and pinyin input of
// Chinese characters from the built-in dictionary. The operator drags it by its background.

#include "input/inputpanel.h"

#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QVector>

namespace Ui {
class SoftKeyBoard;
}

class SoftKeyBoard : public InputPanel
{
    Q_OBJECT
public:
    explicit SoftKeyBoard(QWidget *parent = nullptr);
    ~SoftKeyBoard() override;

    /** text := the current text of `btn` when it is one of key_buttons[start .. start + count - 1], else empty. */
    bool GetBtnText(QWidget *btn, QString &text, int start, int count);
    /** Loads the dictionary once; false when the resource cannot be read. */
    bool InitChinese();
    /** Shows page `page` of the candidates of `pinyin` with key `index` highlighted. */
    void ShowChinese(QString pinyin, int page, int index);

signals:
    void characterGenerated(int character);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    /** The entry ends with the keyboard: shift is latched for one field's keys, not the next field's. */
    void hideEvent(QHideEvent *event) override;

protected slots:
    void buttonClicked(QWidget *w) override;

private slots:
    void on_btn_language__clicked(bool first);
    void on_btn_caplock__clicked();
    void on_btn_next__clicked();
    void on_btn_last__clicked();
    void on_btn_shift__clicked();
    void on_btn_enter__clicked();

private:
    enum KeyIndex {
        FirstLetter = 0, LetterCount = 26,
        FirstSymbol = 26, Num7 = 45,
        FirstWord = 46, WordCount = 12,
        BtnUp = 58, BtnDown, BtnLeft, BtnRight, BtnEnter, BtnBackspace, BtnSpace,
        KeyCount
    };

    int key_index(QWidget *key) const;
    /** The character a digit or punctuation key types (its upper symbol with shift), 0 for other keys. */
    QChar symbol_of(int index) const;
    /** The Qt key code or character code of the keys that type no letter or symbol, 0 for none. */
    int command_code(int index) const;
    void english_key(int index);
    void pinyin_key(int index);
    void show_mode();
    void set_caps_lock_texts();
    /** Shows the candidate keys that hold a character, and the paging keys while any does. */
    void show_candidate_keys();
    static QString key_sheet(const QString &name, bool on);

    Ui::SoftKeyBoard *form;
    QVector<QPushButton *> key_buttons;
    QVector<QPushButton *> word_keys;
    QPoint drag_origin;
    bool dragging = false;
    bool pinyin_mode = true;
    bool caps_lock = false;
    bool shift_on = false;
    QMap<QString, QStringList> pinyin_dict;
    QString current_pinyin;
    int candidate_index = 0;
    int candidate_page = 0;
};
