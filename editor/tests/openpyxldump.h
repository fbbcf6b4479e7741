#pragma once
// Workbooks read back by an independent reader: openpyxl under the system python3.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QtTest>

/** The workbook as openpyxl reads it: {"sheets", "active", "cells": {sheet: [[row, column,
 *  type, value]...]}}, types "s" text, "n" number, "b" boolean. */
inline QJsonObject openpyxlDump(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FIXTURES_DIR "/dump_xlsx.py"), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << "openpyxl could not read" << path << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

/** One sheet's cells from openpyxlDump as "row,column:type:value" texts, in sheet order. */
inline QStringList openpyxlCells(const QJsonObject &dump, const QString &sheet)
{
    QStringList cells;
    for (const QJsonValue &cell : dump.value("cells").toObject().value(sheet).toArray()) {
        const QJsonArray c = cell.toArray();
        cells.append(QStringLiteral("%1,%2:%3:%4").arg(c.at(0).toInt()).arg(c.at(1).toInt())
                         .arg(c.at(2).toString(), c.at(3).toVariant().toString()));
    }
    return cells;
}
