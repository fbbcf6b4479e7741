#pragma once
// The numeric, hexadecimal and direction keypads: each key carries the character it stands for in its
// "buttonValue" property; 'b' is Backspace and 'e' is Enter, which also hides the keypad.

#include "input/inputpanel.h"

class Keypad : public InputPanel
{
    Q_OBJECT
protected:
    Keypad() = default;
    /** Routes the keys; a held back key repeats after 200 ms. */
    void set_up_keys(const QList<QAbstractButton *> &keys);
    virtual void emit_key(QChar value) = 0;
    virtual void retranslate() = 0;
    void changeEvent(QEvent *event) override;

protected slots:
    void buttonClicked(QWidget *key) override;
};

namespace Ui {
class MyInputPanelForm;
class MyInputPanelForm_hex;
class MyInputPanelForm_dir;
}

/** Digits, ".", "-", back and Enter. */
class MyInputPanel : public Keypad
{
    Q_OBJECT
public:
    MyInputPanel();
    ~MyInputPanel() override;
signals:
    void characterGenerated(QChar character);
protected:
    void emit_key(QChar value) override { emit characterGenerated(value); }
    void retranslate() override;
private:
    Ui::MyInputPanelForm *form;
};

/** The numeric keys and A to F. */
class MyInputPanel_HEX : public Keypad
{
    Q_OBJECT
public:
    MyInputPanel_HEX();
    ~MyInputPanel_HEX() override;
signals:
    void characterGenerated(QChar character);
protected:
    void emit_key(QChar value) override { emit characterGenerated(value); }
    void retranslate() override;
private:
    Ui::MyInputPanelForm_hex *form;
};

/** The five direction patterns of a cue and Enter; emits whole texts. */
class MyInputPanel_DIR : public Keypad
{
    Q_OBJECT
public:
    MyInputPanel_DIR();
    ~MyInputPanel_DIR() override;
    /** The text a direction key stands for ('0' to '4', 'e'), empty for anything else. */
    static QString direction_text(QChar value);
signals:
    void characterGenerated(QString character);
protected:
    void emit_key(QChar value) override { emit characterGenerated(direction_text(value)); }
    void retranslate() override;
private:
    Ui::MyInputPanelForm_dir *form;
};
