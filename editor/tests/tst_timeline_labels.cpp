// Cue labels read on the timeline whatever is drawn around them, in the running editor with real
// clicks and keys: no line of a box, of its own or of another cue, selected or not, nor the
// pointer line, meets a label's words, and choosing every cue of a crowded view hides no word that
// read before.

#include "timelinewindow.h"

#include <QTime>

namespace {

const QColor ground("#484d52");
const QColor selected_Plate(0, 0, 160);
const QColor pyro_Fill(0, 255, 0, 75);

/** What a label stands on: a selected one's plate, another's box's fill over the ground. */
QColor ground_Of(bool selected)
{
    if (selected)
        return selected_Plate;
    QImage blended(1, 1, QImage::Format_ARGB32_Premultiplied);
    blended.fill(ground);
    QPainter(&blended).fillRect(blended.rect(), pyro_Fill);
    return blended.pixel(0, 0);
}

/** The words of a pyro cue's label as the label font lays them out about its box's middle: the
 *  pixels inside its letters, and those around them that show the label's ground: within a
 *  pixel of a letter, or anywhere on a selected label's plate. */
struct Words {
    QString text;
    QVector<QPoint> inside;
    QVector<QPoint> around;
};

Words words_Of(const TimelineWindow &editor, const Cuedata_t *cue, bool selected)
{
    Words words;
    words.text = QStringLiteral("%1\n%2\n↑↑↑")
                     .arg(cue->pyro.name, QTime::fromMSecsSinceStartOfDay(cue->timecode).toString(QStringLiteral("hh:mm:ss:zzz")));
    QFont font;
    font.setPixelSize(12);
    const int flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;
    const QSize size = QFontMetrics(font).boundingRect(0, 0, 0, 0, flags, words.text).size();
    QImage text(size, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    QPainter painter(&text);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(text.rect(), flags, words.text);
    painter.end();
    const QPointF centre = editor.box_Of(cue).center();
    const QPoint at = QPointF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0).toPoint();
    const auto inside = [&text](int x, int y) { return text.rect().contains(x, y) && qAlpha(text.pixel(x, y)) == 255; };
    for (int y = -1; y <= size.height(); ++y) {
        for (int x = -1; x <= size.width(); ++x) {
            bool near = selected && text.rect().contains(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || inside(x + dx, y + dy);
            if (inside(x, y))
                words.inside << at + QPoint(x, y);
            else if (near)
                words.around << at + QPoint(x, y);
        }
    }
    return words;
}

/** Where the picture does not show words whole on ground: a letter's inside not white, or a
 *  pixel beside one that is no blend of the ground and the letters' white. */
QStringList unread(const QImage &picture, const Words &words, const QColor &ground)
{
    QStringList found;
    const auto name = [&words](const QPoint &at) {
        return QStringLiteral("\"%1\" at %2,%3").arg(QString(words.text).replace('\n', ' ')).arg(at.x()).arg(at.y());
    };
    for (const QPoint &at : words.inside)
        if (picture.pixel(at) != qRgb(255, 255, 255))
            found << name(at) + QStringLiteral(": a letter not white");
    for (const QPoint &at : words.around) {
        const QColor seen = picture.pixel(at);
        const int from[] = {ground.red(), ground.green(), ground.blue()};
        const int shown[] = {seen.red(), seen.green(), seen.blue()};
        // The share of white, told by the channel that the blend moves furthest.
        int widest = 0;
        for (int c = 1; c < 3; ++c)
            if (255 - from[c] > 255 - from[widest])
                widest = c;
        const double white = double(shown[widest] - from[widest]) / (255 - from[widest]);
        bool blend = white >= -0.02 && white <= 1.02;
        for (int c = 0; c < 3 && blend; ++c)
            blend = qAbs(shown[c] - (from[c] + white * (255 - from[c]))) <= 3;
        if (!blend)
            found << name(at) + QStringLiteral(": %1 beside a letter").arg(seen.name());
    }
    return found;
}

} // namespace

class TestTimelineLabels : public QObject
{
    Q_OBJECT

private slots:
    void no_Line_Meets_A_Label_data();
    void no_Line_Meets_A_Label();
    void choosing_A_Crowd_Hides_No_Word();
    void pointer_Line_Lies_Under_A_Label_data();
    void pointer_Line_Lies_Under_A_Label();
    void pointer_Line_Lies_Under_A_Label_After_A_Band();
};

void TestTimelineLabels::no_Line_Meets_A_Label_data()
{
    QTest::addColumn<QString>("chosen");  // how the cues are chosen, as the designer chooses them
    QTest::addColumn<QStringList>("selected");

    // Each box is narrower than its label: its outline reaches through the label. The later cue
    // stands lower, its time under a letter of the first label's time: its tie line rises
    // through that label.
    QTest::newRow("nothing chosen") << "" << QStringList{};
    QTest::newRow("the upper cue clicked") << "upper" << QStringList{"upper"};
    QTest::newRow("the lower cue clicked: its line is a chosen one") << "lower" << QStringList{"lower"};
    QTest::newRow("ctrl+a: a chosen line over a chosen label's time") << "all" << QStringList{"upper", "lower"};
}

void TestTimelineLabels::no_Line_Meets_A_Label()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, selected);
    TimelineWindow editor;
    QHash<QString, Cuedata_t *> cues{{"upper", editor.add_Cue(2, 5000, 100, {}, {Addr_t{0, 1}})}};
    // The lower cue's time where the upper label's time line has a letter: its tie line, a pixel
    // column (two when chosen) from there, runs through that letter.
    const Words upper = words_Of(editor, cues["upper"], false);
    const QRectF upper_Box = editor.box_Of(cues["upper"]);
    const auto on_Time_Line = std::find_if(upper.inside.begin(), upper.inside.end(), [&](const QPoint &at) {
        return at.y() > upper_Box.center().y() - 3 && at.y() < upper_Box.center().y() + 3;
    });
    QVERIFY(on_Time_Line != upper.inside.end());
    const int lower_Ms = qRound(editor.timeline->xAxis->pixelToCoord(on_Time_Line->x() + 0.5) * 1000);
    cues.insert("lower", editor.add_Cue(2, lower_Ms, 250, {}, {Addr_t{0, 2}}));

    if (chosen == "all")
        editor.key(Qt::Key_A, Qt::ControlModifier);
    else if (!chosen.isEmpty())
        editor.click(editor.box_Centre(cues[chosen]));
    QStringList chosen_Now;
    for (const QString &name : cues.keys())
        if (editor.cue_Dialog->sele_Cue_List.contains(cues[name]))
            chosen_Now << name;
    std::sort(chosen_Now.begin(), chosen_Now.end(), std::greater<QString>());
    QCOMPARE(chosen_Now, selected);

    QTest::qWait(20);
    const QImage picture = editor.picture();
    QStringList found;
    for (const QString &name : cues.keys())
        found += unread(picture, words_Of(editor, cues[name], selected.contains(name)), ground_Of(selected.contains(name)));
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 5).join('\n')));
}

void TestTimelineLabels::choosing_A_Crowd_Hides_No_Word()
{
    TimelineWindow editor;
    // Two labels side by side, the second one text line lower: its corner lies over the end of
    // the first one's time, its own words clear of it by a few pixels.
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int time_Width = metrics.horizontalAdvance(QStringLiteral("00:00:05:000"));
    const int name_Width = metrics.horizontalAdvance(QStringLiteral("Comet"));
    const int apart = (time_Width + name_Width) / 2 + 5;
    QVERIFY(apart < time_Width - 4);
    const double seconds_Per_Pixel = (editor.timeline->xAxis->pixelToCoord(1000) - editor.timeline->xAxis->pixelToCoord(0)) / 1000;
    const QVector<Cuedata_t *> crowd{
        editor.add_Cue(2, 5000, 100, {}, {Addr_t{0, 1}}),
        editor.add_Cue(2, 5000 + qRound(apart * seconds_Per_Pixel * 1000), 100 + metrics.lineSpacing(), {}, {Addr_t{0, 2}})};
    QVERIFY(editor.timeline->cue_Rect->rect().contains(editor.box_Of(crowd.last()).toRect()));

    const auto unread_Now = [&](bool selected) {
        const QImage picture = editor.picture();
        QStringList found;
        for (const Cuedata_t *cue : crowd)
            found += unread(picture, words_Of(editor, cue, selected), ground_Of(selected));
        return found;
    };
    const QStringList before = unread_Now(false);
    QVERIFY2(before.isEmpty(), qPrintable(before.mid(0, 5).join('\n')));
    editor.key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor.cue_Dialog->sele_Cue_List.size(), crowd.size());
    QTest::qWait(20);
    const QStringList after = unread_Now(true);
    QVERIFY2(after.isEmpty(), qPrintable(after.mid(0, 5).join('\n')));
}

void TestTimelineLabels::pointer_Line_Lies_Under_A_Label_data()
{
    QTest::addColumn<bool>("chosen_Before");
    QTest::addColumn<int>("below");  // the right-click's row under the box's bottom edge
    QTest::addColumn<bool>("chosen_After");

    // The pointer line ends ten pixels above the pointer: from inside a box's foot it runs down
    // through the upper lines of its label; from below the box, through all of them.
    QTest::newRow("a chosen label, right-clicked in its box") << true << -3 << false;
    QTest::newRow("a label right-clicked below its box") << false << 12 << false;
    QTest::newRow("a label right-clicked below its box, then chosen") << false << 12 << true;
}

void TestTimelineLabels::pointer_Line_Lies_Under_A_Label()
{
    QFETCH(bool, chosen_Before);
    QFETCH(int, below);
    QFETCH(bool, chosen_After);
    TimelineWindow editor;
    Cuedata_t *cue = editor.add_Cue(2, 5000, 100, {}, {Addr_t{0, 1}});
    if (chosen_Before)
        editor.click(editor.box_Centre(cue));

    // Under a letter of the label's first line, the article's name.
    const bool selected = chosen_Before || chosen_After;
    const Words words = words_Of(editor, cue, selected);
    const QPoint letter = *std::min_element(words.inside.begin(), words.inside.end(),
                                            [](const QPoint &a, const QPoint &b) { return a.y() < b.y(); });
    const QRectF box = editor.box_Of(cue);
    const QPoint pointer(letter.x(), qRound(box.bottom()) + below);
    editor.mouse(QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton);
    choose_In_Next_Popup(QString());
    editor.right_Click(pointer);
    if (chosen_After)
        editor.click(editor.box_Centre(cue));
    QCOMPARE(editor.cue_Dialog->sele_Cue_List.contains(cue), selected);

    const QImage picture = editor.picture();
    const QRgb line_Colour = qRgb(0x99, 0xcc, 0xff);
    QCOMPARE(picture.pixel(letter.x(), qRound(box.top()) - 3), line_Colour);
    const QStringList found = unread(picture, words, ground_Of(selected));
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 5).join('\n')));
}

// After a rubber band that chose another cue and ended under an unchosen cue's label, the pointer
// line lies under that label in every column the label's letters take, as a fresh plot draws it.
void TestTimelineLabels::pointer_Line_Lies_Under_A_Label_After_A_Band()
{
    TimelineWindow editor;
    Cuedata_t *chosen = editor.add_Cue(2, 3000, 100, {}, {Addr_t{0, 1}});
    Cuedata_t *cue = editor.add_Cue(2, 8000, 100, {}, {Addr_t{0, 2}});
    const QRectF box = editor.box_Of(cue);
    const Words words = words_Of(editor, cue, false);
    const auto [left, right] = std::minmax_element(words.inside.begin(), words.inside.end(),
                                                   [](const QPoint &a, const QPoint &b) { return a.x() < b.x(); });
    const int below = qRound(box.bottom()) + 12;
    const QRectF first = editor.box_Of(chosen);
    editor.band(QPoint(qRound(first.left()) - 20, qRound(first.top()) - 20), QPoint(left->x(), below));
    QCOMPARE(editor.cue_Dialog->sele_Cue_List, QVector<Cuedata_t *>{chosen});
    QTest::qWait(20);
    const QString apart = pixels_Apart(editor.picture(), fresh_Plot(ShowRecords(editor)));
    QVERIFY2(apart.isEmpty(), qPrintable(apart));

    QStringList found;
    for (int x = left->x(); x <= right->x(); ++x) {
        editor.mouse(QEvent::MouseMove, QPoint(x, below), Qt::NoButton, Qt::NoButton);
        const QImage picture = editor.picture();
        // The line, smoothed, at the pointer: its colour within a step of the pen's.
        const QColor line = picture.pixel(x, qRound(box.top()) - 20);
        QVERIFY2(qAbs(line.red() - 0x99) <= 3 && qAbs(line.green() - 0xcc) <= 3 && qAbs(line.blue() - 0xff) <= 3,
                 qPrintable(line.name()));
        found += unread(picture, words, ground_Of(false));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 5).join('\n')));
}

QTEST_MAIN(TestTimelineLabels)
#include "tst_timeline_labels.moc"
