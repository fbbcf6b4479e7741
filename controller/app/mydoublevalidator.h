#pragma once
// A strict decimal validator for the cue timing fields: a text beyond the range or with more
// decimals than allowed cannot even be typed.

#include <QDoubleValidator>

class myDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit myDoubleValidator(QObject *parent = nullptr);

    /** Empty: Intermediate. Not a number (C locale; sign and exponent allowed), more digits after
     *  a "." that is not the first character than decimals(), or outside bottom() to top():
     *  Invalid. Otherwise Acceptable. Neither argument is changed. */
    State validate(QString &input, int &pos) const override;
};
