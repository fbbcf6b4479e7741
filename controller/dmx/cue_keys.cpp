/*
 * Acts on the global cue grid for the eight columns of the current page, where a key's number is 8
 * × page + column. A press resolves a linked range through the row-0 linkage_left and
 * linkage_right flags, then starts or stops each key in that range. A latching key (key_locked)
 * toggles, while a momentary one runs until cue_keys_release. edit_linkage grows or shrinks a
 * range one column at a time and keeps the flags on both sides of each join in step. The file also
 * parses the USB keyboard map and checks a key's picture path.
 */
#include "dmx/cue_keys.h"

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "hw/dataroot.h"

#include <QRegularExpression>
#include <QString>

namespace {

int page_first_key()
{
    return 8 * current_cue_page;
}

bool key_enabled(int key)
{
    return key >= 0 && key < CUE_KEYS && cue[key][0].enable;
}

} // namespace

void find_linkage_cue(int key, int *left, int *right)
{
    const int column = key - page_first_key();
    *left = *right = column;
    if (column < 0 || column > 7)
        return;
    // Each end moves outward while its key's flag joins it to the neighbour. For example, if
    // columns 3 and 4 link left and column 2 does not, starting from 4 gives left 3, then 2, then
    // a stop.
    while (*left > 0 && cue[page_first_key() + *left][0].linkage_left)
        --*left;
    while (*right < 7 && cue[page_first_key() + *right][0].linkage_right)
        ++*right;
}

QVector<int> linked_keys(int key)
{
    int left = 0;
    int right = 0;
    find_linkage_cue(key, &left, &right);
    QVector<int> keys;
    for (int column = left; column <= right; ++column) {
        const int j = page_first_key() + column;
        // On the last page, keys beyond CUE_KEYS are left out.
        if (j >= 0 && j < CUE_KEYS)
            keys << j;
    }
    return keys;
}

bool key_running(int key)
{
    for (const cue_table &row : cue[key]) {
        if (row.running)
            return true;
    }
    return false;
}

void start_cue_key(int key, qint64 tick)
{
    cue_table &first = cue[key][0];
    first.key_active = true;
    first.running = true;
    first.group_count = 0;
    first.start_tick = tick;
}

void stop_cue_key(int key)
{
    cue[key][0].key_active = false;
    for (cue_table &row : cue[key])
        row.running = false;
}

QVector<int> panel_key_press(int key, qint64 tick)
{
    const QVector<int> keys = linked_keys(key);
    bool anyRunning = false;
    for (int j : keys)
        anyRunning = anyRunning || key_running(j);
    // The whole range makes one decision: when nothing in it runs, every key starts; otherwise
    // only the latching keys stop, and momentary ones keep running until their release.
    for (int j : keys) {
        if (!anyRunning)
            start_cue_key(j, tick);
        else if (cue[j][0].key_locked)
            stop_cue_key(j);
    }
    return keys;
}

QVector<int> usb_key_press(int key, qint64 tick)
{
    const QVector<int> keys = linked_keys(key);
    for (int j : keys) {
        const bool running = key_running(j);
        // A momentary key is marked active and started only if idle; a latching key toggles.
        if (!cue[j][0].key_locked) {
            cue[j][0].key_active = true;
            if (!running)
                start_cue_key(j, tick);
        } else if (running) {
            stop_cue_key(j);
        } else {
            start_cue_key(j, tick);
        }
    }
    return keys;
}

void cue_keys_release(const QVector<int> &keys)
{
    for (int j : keys) {
        if (j >= 0 && j < CUE_KEYS && !cue[j][0].key_locked)
            stop_cue_key(j);
    }
}

LinkageEdit edit_linkage(int row, int column, int *left, int *right)
{
    const int first = page_first_key();
    const int key = first + column;
    int &L = *left;
    int &R = *right;
    // The edit ends on a press off row 0, on a disabled key, or beyond the column next to either
    // end.
    if (row != 0 || column < 0 || column > 7 || !key_enabled(key) || column < L - 1 || column > R + 1)
        return LinkageEdit::End;
    cue_table &pressed = cue[key][0];
    // Pressing the left end unlinks it from its right neighbour and moves the end one column in.
    // For example, with L=2 and R=4, a press on column 2 gives L=3 and the edit continues; a press
    // on 3 then gives L=4=R, and the edit ends.
    if (column == L) {
        pressed.linkage_right = false;
        if (L < R)
            cue[key + 1][0].linkage_left = false;
        ++L;
        return R > L ? LinkageEdit::Continue : LinkageEdit::End;
    }
    // An inner press cuts both of its joins and ends the edit without moving L or R.
    if (column > L && column < R) {
        pressed.linkage_left = false;
        pressed.linkage_right = false;
        cue[key + 1][0].linkage_left = false;
        cue[key - 1][0].linkage_right = false;
        return LinkageEdit::End;
    }
    if (column == R) {
        pressed.linkage_left = false;
        cue[key - 1][0].linkage_right = false;
        R = column - 1;
        return L < R ? LinkageEdit::Continue : LinkageEdit::End;
    }
    // The column just left of the range joins and becomes the new left end. If that key already
    // links further left, nothing changes, but the edit continues.
    if (column == L - 1) {
        if (!pressed.linkage_left) {
            pressed.linkage_right = true;
            cue[first + L][0].linkage_left = true;
            L = column;
        }
        return LinkageEdit::Continue;
    }
    // column == R + 1
    if (!pressed.linkage_right) {
        pressed.linkage_left = true;
        cue[first + R][0].linkage_right = true;
        R = column;
    }
    return LinkageEdit::Continue;
}

std::array<int, USB_CUE_KEYS> parse_usb_keyboard_values(const QByteArray &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\n]"));
    // Text is read as Latin-1 and spaces are removed. For example, "30, 48\n46" maps keys 0 to 2
    // to 30, 48 and 46; keys with no part stay 0.
    QString plain = QString::fromLatin1(text);
    plain.remove(QLatin1Char(' '));
    const QStringList parts = plain.split(separators);
    std::array<int, USB_CUE_KEYS> values{};
    for (int i = 0; i < USB_CUE_KEYS && i < parts.size(); ++i) {
        bool ok = false;
        const int code = parts.at(i).toInt(&ok, 10);
        values[i] = ok ? code : 0;
    }
    return values;
}

int usb_cue_key(const std::array<int, USB_CUE_KEYS> &values, int code)
{
    // 0 is the value of every unmapped slot, so it must not match one.
    if (code == 0)
        return -1;
    for (int n = 0; n < USB_CUE_KEYS; ++n) {
        if (values[n] == code)
            return n;
    }
    return -1;
}

QString cue_key_picture(int key)
{
    if (key < 0 || key >= CUE_KEYS)
        return QString();
    const QString path = cue[key][0].picture_path;
    if (path.isEmpty())
        return QString();
    // A path from a stick's file reaches a style sheet URL only as the key's own picture.
    const QString own = QStringLiteral("picture%1/p%2").arg(current_sys_dev_cue_index).arg(key);
    if (path != korval_path(own) && path != QLatin1String("/korval/") + own)
        return QString();
    return korval_path(own);
}
