#pragma once
// What a form test compares of a named widget beyond class, parent and geometry: its initial text
// and, in a few words, the ranges, items, columns and settings the form gives it.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

/** One row of a form test's table of named widgets. */
struct FormWidget
{
    const char *name;
    const char *className;
    const char *parent;
    QRect geometry;
    const char *text;
    const char *details;   // ranges, items, columns and settings, as details() describes them
};

inline QString text_of(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    return QString();
}

inline QString table_details(QTableWidget *table)
{
    QStringList columns;
    for (int column = 0; column < table->columnCount(); ++column)
        columns << table->horizontalHeaderItem(column)->text();
    QString details = QStringLiteral("columns %1, rows %2, %3 pt")
                          .arg(columns.join(QLatin1Char('|')))
                          .arg(table->rowCount())
                          .arg(table->font().pointSize());
    if (table->gridStyle() == Qt::DashLine)
        details += QStringLiteral(", dashed");
    return details;
}

// What the form sets beyond class, place and text, in the words of the table above.
inline QString details(QWidget *widget)
{
    if (auto *slider = qobject_cast<QSlider *>(widget)) {
        return QStringLiteral("range %1-%2 value %3 steps %4/%5")
            .arg(slider->minimum()).arg(slider->maximum()).arg(slider->value())
            .arg(slider->singleStep()).arg(slider->pageStep());
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return QStringLiteral("items ") + items.join(QLatin1Char('|'));
    }
    if (auto *table = qobject_cast<QTableWidget *>(widget))
        return table_details(table);
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto *clock = qobject_cast<QDateTimeEdit *>(widget)) {
        return QStringLiteral("format %1%2%3")
            .arg(clock->displayFormat())
            .arg(clock->buttonSymbols() == QAbstractSpinBox::NoButtons ? ", no buttons" : "")
            .arg(clock->calendarPopup() ? "" : ", no pop-up");
    }
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->autoRepeat() ? QStringLiteral("auto-repeat") : QString();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->alignment() & Qt::AlignHCenter ? QStringLiteral("centred") : QString();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return QStringLiteral("picture");
        return label->alignment() & Qt::AlignHCenter ? QStringLiteral("centred") : QString();
    }
    return QString();
}

/** The data of a table-driven form test: one row per named widget. */
template <size_t N>
void add_form_rows(const FormWidget (&rows)[N])
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    for (const FormWidget &w : rows)
        QTest::newRow(w.name) << w.className << w.parent << w.geometry << QString::fromUtf8(w.text) << w.details;
}

/** Compares the one widget of window that the current row names with the row. */
inline void compare_form_row(QWidget *window)
{
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, details);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QWidget *> found = window->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(text_of(widget), text);
    QCOMPARE(::details(widget), details);
}
