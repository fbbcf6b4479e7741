/*
 * Sets up the three keypads built from Designer forms. Each constructor builds its form and passes
 * its keys to set_up_keys, which makes the back key repeat and routes every key to buttonClicked.
 * buttonClicked reads the key's "buttonValue" and hands it to the subclass's emit_key, hiding the
 * keypad after Enter.
 */
#include "input/keypad.h"

#include "ui_myinputpanelform.h"
#include "ui_myinputpanelform_dir.h"
#include "ui_myinputpanelform_hex.h"

#include <QEvent>

void Keypad::set_up_keys(const QList<QAbstractButton *> &keys)
{
    for (QAbstractButton *key : keys) {
        if (key->property("buttonValue").toChar() == QLatin1Char('b')) {
            // Each repeat fires clicked() again, so a held key sends one 'b' per repeat.
            key->setAutoRepeat(true);
            key->setAutoRepeatDelay(200);
        }
    }
    route_keys(keys);
}

void Keypad::buttonClicked(QWidget *key)
{
    const QChar value = key->property("buttonValue").toChar();
    emit_key(value);
    // The field gets its Enter before the keypad goes.
    if (value == QLatin1Char('e'))
        hide();
}

void Keypad::changeEvent(QEvent *event)
{
    // Each subclass reruns its form's retranslateUi, so the labels follow the application
    // language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

MyInputPanel::MyInputPanel() : form(new Ui::MyInputPanelForm)
{
    // The form's widgets become children of this panel. The form itself is owned here and deleted
    // in the destructor; the same holds for the other two keypads.
    form->setupUi(this);
    set_up_keys({form->panelButton_1, form->panelButton_2, form->panelButton_3, form->panelButton_4,
                 form->panelButton_5, form->panelButton_6, form->panelButton_7, form->panelButton_8,
                 form->panelButton_9, form->panelButton_star, form->panelButton_0, form->panelButton_hash,
                 form->panelButton_back, form->closeButton});
}

MyInputPanel::~MyInputPanel() { delete form; }

void MyInputPanel::retranslate() { form->retranslateUi(this); }

MyInputPanel_HEX::MyInputPanel_HEX() : form(new Ui::MyInputPanelForm_hex)
{
    form->setupUi(this);
    set_up_keys({form->panelButton_1, form->panelButton_2, form->panelButton_3, form->panelButton_4,
                 form->panelButton_5, form->panelButton_6, form->panelButton_7, form->panelButton_8,
                 form->panelButton_9, form->panelButton_A, form->panelButton_B, form->panelButton_C,
                 form->panelButton_D, form->panelButton_E, form->panelButton_F, form->panelButton_star,
                 form->panelButton_0, form->panelButton_hash, form->panelButton_back, form->closeButton});
}

MyInputPanel_HEX::~MyInputPanel_HEX() { delete form; }

void MyInputPanel_HEX::retranslate() { form->retranslateUi(this); }

MyInputPanel_DIR::MyInputPanel_DIR() : form(new Ui::MyInputPanelForm_dir)
{
    form->setupUi(this);
    set_up_keys({form->panelButton_1, form->panelButton_2, form->panelButton_3, form->panelButton_4,
                 form->panelButton_5, form->closeButton});
}

MyInputPanel_DIR::~MyInputPanel_DIR() { delete form; }

void MyInputPanel_DIR::retranslate() { form->retranslateUi(this); }

QString MyInputPanel_DIR::direction_text(QChar value)
{
    switch (value.unicode()) {
    case '0': return QStringLiteral("↑↑↑");
    case '1': return QStringLiteral("→");
    case '2': return QStringLiteral("←");
    case '3': return QStringLiteral("→ ←");
    case '4': return QStringLiteral("← →");
    // 'e' passes through unchanged so the field still receives its Enter; any unlisted value gives
    // an empty string.
    case 'e': return QStringLiteral("e");
    default: return QString();
    }
}
