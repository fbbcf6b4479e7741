#pragma once
// Failures go to the debug log as "FILE:%1,FUNC:%2,LINE:%3,ERR:%4".

#include <QDebug>
#include <QString>

#define LOG_ERR(text) \
    qDebug().noquote() << QStringLiteral("FILE:%1,FUNC:%2,LINE:%3,ERR:%4") \
                              .arg(QStringLiteral(__FILE__), QString::fromLatin1(__func__)) \
                              .arg(__LINE__).arg(text)
