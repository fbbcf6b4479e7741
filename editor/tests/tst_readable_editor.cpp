// Every screen of the editor, opened the way a designer opens it, in English and in Chinese (chosen
// from the Setting menu): the start and editing pages, the project, library, cue and download
// dialogs with each of their pages, every menu of the menu bar and every context menu opened, with
// each entry chosen in turn. On each: every label, button, line edit and header section holds its
// text in its own font, every button shows a text or a picture, Chinese is drawn by the WenQuanYi
// fonts, every text as drawn reads on its ground (4.5:1), also with the pointer on its button, with
// the library, device and cue rows chosen and on the timeline (time ticks, cue labels, a chosen
// label over another cue's box), and on the cue pages every cell reads and the form tables show all
// their rows. What the window shows of the show stays through the other language and back. With
// VELMORA_PICTURES naming a folder, each screen is also saved there.

#include "jackserver.h"
#include "linkfixture.h"
#include "readcheck.h"
#include "timelinewindow.h"
#include "wavfixture.h"

#include "gui/cuegui.h"
#include "gui/timeline/cuelayer.h"
#include "model/globals.h"
#include "shell/dot.h"
#include "shell/project.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <QTreeWidget>

namespace {

const QString samples = QStringLiteral(SOURCE_ROOT "/editor/samples/");

/** Calls step with the modal dialog of type T once it is up. */
template <typename T> void when_Modal(std::function<void(T *)> step)
{
    when_Up([] { return qobject_cast<T *>(QApplication::activeModalWidget()); },
            [step](QWidget *dialog) { step(static_cast<T *>(dialog)); });
}

/** Clicks through the popup menus that open next: the entry path[0], then in its submenu path[1];
 *  seen is shown the first menu before. */
void choose_In_Popups(const QStringList &path, QWidget *below = nullptr,
                      const std::function<void(QMenu *)> &seen = {})
{
    when_Up([below] {
                QWidget *popup = QApplication::activePopupWidget();
                return popup != below ? popup : nullptr;
            },
            [path, seen](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                if (seen)
                    seen(menu);
                for (QAction *action : menu->actions()) {
                    if (action->text() != path.first())
                        continue;
                    if (path.size() > 1)
                        choose_In_Popups(path.mid(1), menu);
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
                QFAIL(qPrintable(QStringLiteral("no menu entry %1").arg(path.first())));
            });
}

/** A right-click at pos of widget, sent to its window as the window system sends it. */
void right_Click(QWidget *widget, QPoint pos)
{
    QWidget *window = widget->window();
    QCursor::setPos(widget->mapToGlobal(pos));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, widget->mapTo(window, pos));
}

void click(QWidget *widget, QPoint pos = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos.isNull() ? widget->rect().center() : pos);
}

template <typename T> T *part(QWidget *form, const char *name)
{
    T *found = form->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

/** Opens tab index of a tab widget with a click on its tab. */
void open_Tab(QTabWidget *tabs, int index)
{
    click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
}

/** Where the timeline draws texts: the tick labels of its time axis and the cues' labels. */
QList<screen::DrawnText> timeline_Texts(const CueGui *timeline, const QVector<Cuedata_t *> &cues)
{
    QList<screen::DrawnText> texts;
    const QCPAxis *time = timeline->xAxis;
    const QFontMetrics metrics(time->tickLabelFont());
    const int top = time->axisRect()->bottom() + time->offset() + time->tickLengthOut() + time->tickLabelPadding();
    const QVector<double> ticks = time->tickVector();
    const QVector<QString> labels = time->tickVectorLabels();
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
        const int width = metrics.horizontalAdvance(labels.at(i));
        const QRect area(int(time->coordToPixel(ticks.at(i))) - width / 2, top, width, metrics.height());
        if (timeline->rect().contains(area))
            texts << screen::DrawnText{area, QStringLiteral("timeline tick \"%1\"").arg(labels.at(i))};
    }
    for (const Cuedata_t *cue : cues)
        texts << screen::DrawnText{cue->mark->layer()->label_Rect(cue->mark).toAlignedRect(),
                                   QStringLiteral("timeline label of the cue at %1 ms").arg(cue->timecode)};
    return texts;
}

/** Rows of a form table that its viewport does not show whole. */
QStringList hidden_Rows(const QTableWidget *table)
{
    QStringList found;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        if (table->verticalScrollBar()->maximum() > 0 || cell.bottom() >= table->viewport()->height())
            found << QStringLiteral("%1: row %2 not shown whole").arg(screen::name_Of(table)).arg(row);
    }
    return found;
}

/** Where the help box's functions do not stand in one column right of every key, its text laid
 *  out as its label lays it out. */
QStringList unaligned_Functions(const QMessageBox *box)
{
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QTextDocument laid_Out;
    laid_Out.setDefaultFont(label->font());
    laid_Out.setHtml(box->text());
    laid_Out.setTextWidth(label->contentsRect().width());
    QTextTable *table = nullptr;
    for (QTextFrame *frame : laid_Out.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    if (!table || table->columns() != 2)
        return {QStringLiteral("help: the keys and their functions stand in no table of two columns")};
    QAbstractTextDocumentLayout *layout = laid_Out.documentLayout();
    const auto block = [table](int row, int column) { return table->cellAt(row, column).firstCursorPosition().block(); };
    double keys_Right = 0;
    QSet<double> function_Lefts;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextBlock key = block(row, 0);
        keys_Right = qMax(keys_Right, layout->blockBoundingRect(key).left() + key.layout()->lineAt(0).naturalTextWidth());
        if (!block(row, 1).text().isEmpty())
            function_Lefts.insert(layout->blockBoundingRect(block(row, 1)).left());
    }
    if (function_Lefts.size() != 1 || *function_Lefts.begin() <= keys_Right)
        return {QStringLiteral("help: the functions start at %1 columns, the first left of a key's end").arg(function_Lefts.size())};
    return {};
}

} // namespace

/** One walk through every screen in one language, collecting what does not read. */
class ScreenTour
{
public:
    explicit ScreenTour(const QString &language) : language(language) {}

    void check(QWidget *screen, const QString &name)
    {
        QCoreApplication::processEvents();
        keep_Picture(screen, name);
        report(name, screen::unread_Texts(screen) + screen::blank_Buttons(screen) + screen::foreign_Glyphs(screen)
                         + screen::faint_Texts(screen));
        check_Hovered(screen, name);
        ++screens;
    }

    /** The timeline's own texts: time ticks and the labels of cues. */
    void check_Timeline(CueGui *timeline, const QVector<Cuedata_t *> &cues, const QString &name)
    {
        check_Timeline(timeline, cues, timeline_Texts(timeline, cues), name);
    }

    /** The timeline's texts at the areas of texts, drawn with and without every cue's label. */
    void check_Timeline(CueGui *timeline, const QVector<Cuedata_t *> &cues, const QList<screen::DrawnText> &texts,
                        const QString &name)
    {
        timeline->replot();
        QCoreApplication::processEvents();
        keep_Picture(timeline, name);
        // The plot paints from its own buffer: the texts leave the plot, not only the painting.
        QStringList labels;
        for (const Cuedata_t *cue : cues)
            labels << cue->mark->text;
        const auto show_Texts = [&](bool shown) {
            for (int i = 0; i < cues.size(); ++i)
                cues.at(i)->mark->text = shown ? labels.at(i) : QString();
            timeline->xAxis->setTickLabels(shown);
            timeline->replot();
            QCoreApplication::processEvents();
        };
        report(name, screen::faint_Texts(timeline, texts, show_Texts));
    }

    /** A chosen label's text, read by its own pixels against its plate at label, on the screen and
     *  painted at twice the size; the plate's edge pixels may blend with the box, so they are left out. */
    void check_Label_On_Plate(CueGui *timeline, const QRectF &label, const QString &name)
    {
        report(name, screen::faint_On_Plate(timeline->grab().toImage(), label.toAlignedRect().adjusted(1, 1, -1, -1)));
        const QRectF twice(label.topLeft() * 2, label.size() * 2);
        report(name + QStringLiteral(", twice the size"),
               screen::faint_On_Plate(timeline->toPixmap(0, 0, 2).toImage(), twice.toAlignedRect().adjusted(2, 2, -2, -2)));
    }

    /** Texts of screen as drawn now, in a state a check has not seen: a menu entry chosen. */
    void check_Contrast(QWidget *screen, const QString &name)
    {
        QCoreApplication::processEvents();
        keep_Picture(screen, name);
        report(name, screen::faint_Texts(screen));
    }

    /** A cue page: as check, and its tables' cells read and its form tables (those without row
     *  labels) show every row. */
    void check_Cue_Page(QWidget *dialog, const QString &name)
    {
        check(dialog, name);
        for (QTableWidget *table : dialog->findChildren<QTableWidget *>()) {
            if (!table->isVisible())
                continue;
            report(name, screen::faint_Cells(table));
            if (!table->verticalHeader()->isVisible())
                report(name, hidden_Rows(table));
        }
    }

    QString language;
    /** In Chinese, a menu entry or title that reads as its English source, bar the names both
     *  languages keep. */
    void check_Words(const QString &text, const QString &name)
    {
        static const QStringList kept{QStringLiteral("DMX"), QStringLiteral("Smpte"), QStringLiteral("English"),
                                      QStringLiteral("df")};
        const QString shown = screen::without_Mnemonic(text);
        const bool han = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
        bool number = false;
        shown.toInt(&number);
        if (language == QLatin1String("Chinese") && !han && !number && !kept.contains(shown))
            report(name, {QStringLiteral("\"%1\" is not in Chinese").arg(shown)});
    }

    QStringList problems;
    int screens = 0;

private:
    /** Each finding once, with the first screen that shows it. */
    void report(const QString &name, const QStringList &found)
    {
        for (const QString &finding : found) {
            if (!reported.contains(finding))
                problems << QStringLiteral("%1 / %2: %3").arg(language, name, finding);
            reported.insert(finding);
        }
    }

    void keep_Picture(QWidget *screen, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VELMORA_PICTURES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Numbered, since Chinese names keep little of themselves in a file name.
        QString file = QStringLiteral("%1_%2_%3").arg(language).arg(++pictures, 3, 10, QLatin1Char('0')).arg(name);
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
        screen->window()->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
    }

    /** Each button of screen with a text, with the pointer resting on it. */
    void check_Hovered(QWidget *screen, const QString &name)
    {
        const QPoint resting = QCursor::pos();
        for (QWidget *widget : screen::shown_Widgets(screen)) {
            auto *button = qobject_cast<QPushButton *>(widget);
            if (!button || button->text().isEmpty() || !button->isEnabled() || button->window() != screen->window())
                continue;
            QCursor::setPos(button->mapToGlobal(button->rect().center()));
            QCoreApplication::processEvents();
            keep_Picture(screen, name + QStringLiteral(", pointer on ") + button->objectName());
            report(name + QStringLiteral(", pointer on a button"),
                   screen::faint_Texts(screen, [button](QWidget *drawn) { return drawn == button; }));
        }
        QCursor::setPos(resting);
        QCoreApplication::processEvents();
    }

    QSet<QString> reported;
    int pictures = 0;
};

class TestReadableEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyScreenReads_data();
    void everyScreenReads();

private:
    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }
    QString text(const char *context, const char *source) { return QCoreApplication::translate(context, source); }

    void choose_Language(bool chinese);
    void new_Project();
    void visit_Menus(const QString &page);
    void walk_Menu(QMenu *menu, const QString &name);
    void open_Libraries();
    void visit_Device_Dialog();
    void visit_Pyro_Dialog();
    void visit_Cue_Dialog();
    void visit_Cue_Changes();
    void visit_Cue_Table();
    void visit_Project_Pages();
    void visit_Download_Dialog();
    void keep_Through_Language_Switch(bool chinese);
    void visit_Selected_Labels_On_Boxes();
    void visit_Help(bool chinese);
    /** Runs open, which brings up a real message box, and visit on it. */
    void through_Real_Box(const std::function<void()> &open, const std::function<void(QMessageBox *)> &visit);

    /** Runs open, which brings up a modal dialog of type T, and visit on it; fails when none came. */
    template <typename T> void through_Modal(const std::function<void()> &open, const std::function<void(T *)> &visit)
    {
        bool seen = false;
        when_Modal<T>([&](T *dialog) {
            seen = true;
            visit(dialog);
        });
        open();
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
    }
    /** Right-clicks at pos of widget, walks the menu that opens and goes through its entries path. */
    void menu_At(QWidget *widget, QPoint pos, const QStringList &path)
    {
        // A view's viewport takes the click; the view names the menu.
        const QWidget *owner =
            qobject_cast<QAbstractScrollArea *>(widget->parentWidget()) ? widget->parentWidget() : widget;
        const QString name = QStringLiteral("context menu of ") + screen::name_Of(owner) + QStringLiteral(" for ")
                             + path.join(QStringLiteral(" > "));
        choose_In_Popups(path, nullptr, [this, name](QMenu *menu) { walk_Menu(menu, name); });
        right_Click(widget, pos);
    }
    QPoint free_Point(double seconds) const;

    ScreenTour *tour = nullptr;
    RecordingPresenter *presenter = nullptr;
    FakeFilePicker *picker = nullptr;
    MainWindow *window = nullptr;
    QTemporaryDir *folder = nullptr;
};

void TestReadableEditor::initTestCase()
{
    without_Jack_Server();
}

void TestReadableEditor::everyScreenReads_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

void TestReadableEditor::everyScreenReads()
{
    QFETCH(bool, chinese);
    FakeHostNetwork host;
    FakeController controller;
    write_Link_Settings(controller.port());
    RecordingPresenter boxes;
    presenter = &boxes;
    FakeFilePicker files;
    picker = &files;
    QTemporaryDir project_Folder;
    folder = &project_Folder;
    ScreenTour walk(QString::fromLatin1(QTest::currentDataTag()));
    tour = &walk;
    MainWindow shown;
    window = &shown;
    window->resize(1800, 900);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Each visit leaves the window as it found it; after a failed one the walk stops.
    const std::function<void()> visits[] = {
        [&] { choose_Language(chinese); },
        [&] { tour->check(window, "start page"); },
        [&] { visit_Menus(QStringLiteral("start page")); },
        [&] { new_Project(); },
        [&] { visit_Menus(QStringLiteral("editing page")); },
        [&] { open_Libraries(); },
        [&] { visit_Device_Dialog(); },
        [&] { visit_Pyro_Dialog(); },
        [&] { visit_Cue_Dialog(); },
        [&] { visit_Cue_Changes(); },
        [&] { visit_Cue_Table(); },
        [&] { visit_Project_Pages(); },
        [&] { visit_Download_Dialog(); },
        [&] { keep_Through_Language_Switch(chinese); },
        [&] { visit_Help(chinese); },
        [&] { visit_Selected_Labels_On_Boxes(); },
    };
    for (const auto &visit : visits) {
        visit();
        if (QTest::currentTestFailed())
            break;
    }
    project_Dir.clear();
    user_Lib_Path.clear();
    pyro_Lib_Path.clear();
    if (QTest::currentTestFailed())
        return;

    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.value(0).text));
    QVERIFY(tour->screens >= 20);
    for (const QString &problem : qAsConst(tour->problems))
        qWarning().noquote() << problem;
    QVERIFY2(tour->problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts or cells do not read, listed above").arg(tour->problems.size())));
}

void TestReadableEditor::choose_Language(bool chinese)
{
    ::choose_Language(window, chinese ? "actionChinese" : "actionEnglish");
    QCOMPARE(child<QPushButton>("new_Pro_Btn")->text(),
             chinese ? QStringLiteral("新建项目 >>") : QStringLiteral("New Project >>"));
    // Each language is named in its own words, whichever is chosen.
    QStringList languages;
    for (const QAction *language : child<QMenu>("menuLanguage")->actions())
        languages << language->text();
    QCOMPARE(languages, QStringList({QStringLiteral("English"), QStringLiteral("中文")}));
}

void TestReadableEditor::new_Project()
{
    picker->answer = folder->path();
    through_Modal<Project>([this] { click(child<QPushButton>("new_Pro_Btn")); },
                           [this](Project *dialog) {
                               tour->check(dialog, "new project");
                               QTest::keyClicks(part<QLineEdit>(dialog, "lineEdit"), QStringLiteral("show"));
                               click(part<QPushButton>(dialog, "createokBtn"));
                           });
    QTRY_COMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    tour->check(window, "editing page");
}

/** Opens each menu that can be opened on page; the titles of the others are checked with the page. */
void TestReadableEditor::visit_Menus(const QString &page)
{
    auto *bar = child<QMenuBar>("menubar");
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        if (!menu || !title->isVisible() || !title->isEnabled())
            continue;
        click(bar, bar->actionGeometry(title).center());
        QTRY_VERIFY(menu->isVisible());
        const QString name = page + QStringLiteral(", menu ") + screen::without_Mnemonic(title->text());
        tour->check_Words(title->text(), page + QStringLiteral(", menu bar"));
        tour->check_Contrast(bar, name + QStringLiteral(" open on the menu bar"));
        walk_Menu(menu, name);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }
}

/** Checks menu, then chooses its entries one by one with the arrow keys, and walks each submenu. */
void TestReadableEditor::walk_Menu(QMenu *menu, const QString &name)
{
    tour->check(menu, name);
    QAction *first = nullptr;
    for (;;) {
        QTest::keyClick(menu, Qt::Key_Down);
        QAction *chosen = menu->activeAction();
        if (!chosen || chosen == first)
            break;
        if (!first)
            first = chosen;
        const QString entry = name + QStringLiteral(" > ") + screen::without_Mnemonic(chosen->text());
        tour->check_Words(chosen->text(), name);
        tour->check_Contrast(menu, entry + QStringLiteral(" chosen"));
        if (QMenu *submenu = chosen->menu()) {
            QTest::keyClick(menu, Qt::Key_Right);
            QTRY_VERIFY(submenu->isVisible());
            walk_Menu(submenu, entry);
            QTest::keyClick(submenu, Qt::Key_Left);
            QTRY_VERIFY(!submenu->isVisible());
        }
    }
}

void TestReadableEditor::open_Libraries()
{
    auto *bar = child<QMenuBar>("menubar");
    picker->answer = samples + QStringLiteral("dev_USER_sample.xml");
    // Each library opened comes to the front.
    auto *libraries = child<QTabWidget>("tabWidget");
    choose_In_Menu_Bar(bar, child<QMenu>("menuDMX"), child<QAction>("actionOpen_User_Lib"));
    QTRY_COMPARE(child<QTreeWidget>("user_Tree")->topLevelItemCount(), 3);
    QCOMPARE(libraries->currentWidget(), child<QWidget>("tab_2"));
    picker->answer = samples + QStringLiteral("pyro_KORVAL_sample.xlsx");
    choose_In_Menu_Bar(bar, child<QMenu>("menuPyro"), child<QAction>("actionOpen_Pyro_Lib"));
    QTRY_COMPARE(child<QTreeWidget>("pyro_Tree")->topLevelItemCount(), 7);
    QCOMPARE(libraries->currentWidget(), child<QWidget>("tab_3"));
    tour->check(window, "pyro library opened");
    open_Tab(libraries, 0);
}

void TestReadableEditor::visit_Device_Dialog()
{
    auto *libraries = child<QTabWidget>("tabWidget");
    auto *tree = child<QTreeWidget>("user_Tree");
    open_Tab(libraries, 1);
    tour->check(window, "user library");
    QTreeWidgetItem *type = tree->topLevelItem(1);
    click(tree->viewport(), tree->visualItemRect(type).center());
    QTest::keyClick(tree, Qt::Key_Right);  // opens the type: its effects show
    QTRY_VERIFY(type->isExpanded());
    tour->check(window, "user library, a type chosen");
    const QPoint type_At = tree->visualItemRect(type).center();
    const QPoint effect_At = tree->visualItemRect(type->child(0)).center();
    const QString device = text("User_Tree", "Device");
    const QString effect = text("User_Tree", "Effect");

    const auto page = [&](QPoint at, const QStringList &path, const QString &name, const char *leave) {
        click(tree->viewport(), at);
        through_Modal<DmxDev>([&] { menu_At(tree->viewport(), at, path); },
                              [&](DmxDev *dialog) {
                                  tour->check(dialog, name);
                                  click(part<QPushButton>(dialog, leave));
                              });
    };
    page(type_At, {device, text("User_Tree", "Create Product")}, "create device type", "createProductCancelBtn");
    page(type_At, {device, text("User_Tree", "Change Product")}, "change device type", "changeProductCancelBtn");
    page(type_At, {effect, text("User_Tree", "Create Effect")}, "create effect", "createEffectCancelBtn");
    page(effect_At, {effect, text("User_Tree", "Change Effect")}, "change effect", "changeEffectCancelBtn");
    page(type_At, {text("User_Tree", "Save User Xml")}, "save user library", "cancelBtn3");

    click(tree->viewport(), type_At);
    through_Modal<DmxDev>([&] { menu_At(tree->viewport(), type_At, {text("LibTree", "Add To Device")}); },
                          [this](DmxDev *dialog) {
                              tour->check(dialog, "place devices");
                              auto *count = part<QSpinBox>(dialog, "numBox");
                              count->selectAll();
                              QTest::keyClicks(count, QStringLiteral("4"));
                              click(part<QPushButton>(dialog, "userOkBtn"));
                          });
    QTRY_COMPARE(window->findChild<DmxDev *>()->dev_List().size(), 4);
    tour->check(window, "placed devices");
    auto *placed = child<QTableWidget>("dmxWidget");
    click(placed->viewport(), placed->visualItemRect(placed->item(0, 1)).center());
    QTRY_VERIFY(placed->item(0, 1)->isSelected());
    tour->check(window, "placed devices, one chosen");
}

void TestReadableEditor::visit_Pyro_Dialog()
{
    auto *libraries = child<QTabWidget>("tabWidget");
    auto *tree = child<QTreeWidget>("pyro_Tree");
    auto *dialog = window->findChild<PyroDev *>();
    open_Tab(libraries, 2);
    tour->check(window, "pyro library");
    const QPoint article_At = tree->visualItemRect(tree->topLevelItem(2)).center();

    click(tree->viewport(), article_At);
    tour->check(window, "pyro library, an article chosen");
    menu_At(tree->viewport(), article_At, {text("PyroDev", "Create")});
    QTRY_VERIFY(dialog->isVisible());
    tour->check(dialog, "create article");
    click(part<QPushButton>(dialog, "CancelBtn"));
    QTRY_VERIFY(!dialog->isVisible());

    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, article_At);
    QTRY_VERIFY(dialog->isVisible());
    tour->check(dialog, "change article");
    click(part<QPushButton>(dialog, "CancelBtn_2"));
    QTRY_VERIFY(!dialog->isVisible());

    menu_At(tree->viewport(), article_At, {text("PyroDev", "Save Pyro Csv")});
    QTRY_VERIFY(dialog->isVisible());
    tour->check(dialog, "save pyro library");
    click(part<QPushButton>(dialog, "cancelBtn3"));
    QTRY_VERIFY(!dialog->isVisible());
    open_Tab(libraries, 0);
}

QPoint TestReadableEditor::free_Point(double seconds) const
{
    auto *timeline = window_Child<CueGui>(window, "cueGui");
    QCPAxis *value = timeline->cue_Rect->axis(QCPAxis::atLeft);
    return QPointF(timeline->xAxis->coordToPixel(seconds), value->coordToPixel(100)).toPoint();
}

void TestReadableEditor::visit_Cue_Dialog()
{
    auto *timeline = window_Child<CueGui>(window, "cueGui");
    timeline->xAxis->setRange(0, 40);
    timeline->replot();
    const QString create = text("CueGui", "Create");

    // A device cue on the first placed devices, with the dialog checked before and after choosing them.
    through_Modal<AddCue>([&] { menu_At(timeline, free_Point(2), {create}); },
                          [this](AddCue *dialog) {
                              open_Tab(part<QTabWidget>(dialog, "addsele"), 0);
                              tour->check_Cue_Page(dialog, "cue dialog, devices");
                              auto *devices = part<QTableWidget>(dialog, "dmxWidget");
                              click(devices->viewport(), devices->visualItemRect(devices->item(0, 0)).center());
                              click(part<QPushButton>(dialog, "dmxAllSeleBtn"));
                              tour->check_Cue_Page(dialog, "cue dialog, devices chosen");
                              click(part<QPushButton>(dialog, "dmxCreateOkBtn"));
                          });
    // Two pyro cues: the article chosen on the search page, then an address.
    const auto pyro_Cue = [&](double seconds, int module, int channel, bool visit) {
        through_Modal<AddCue>([&] { menu_At(timeline, free_Point(seconds), {create}); },
                              [&](AddCue *dialog) {
                                  open_Tab(part<QTabWidget>(dialog, "addsele"), 1);
                                  if (visit)
                                      tour->check_Cue_Page(dialog, "cue dialog, pyro");
                                  click(dialog->pyro_Btn);
                                  auto *found = part<QTreeWidget>(dialog, "treeWidget");
                                  click(found->viewport(), found->visualItemRect(found->topLevelItem(3)).center());
                                  if (visit)
                                      tour->check_Cue_Page(dialog, "cue dialog, article search");
                                  click(part<QPushButton>(dialog, "okBtn"));
                                  auto *grid = part<QTableWidget>(dialog, "pyroWidget");
                                  click(grid->viewport(), grid->visualItemRect(grid->item(module, channel)).center());
                                  if (visit)
                                      tour->check_Cue_Page(dialog, "cue dialog, pyro address chosen");
                                  click(part<QPushButton>(dialog, "pyroCreateOkBtn"));
                              });
    };
    pyro_Cue(10, 1, 3, true);
    pyro_Cue(20, 1, 4, false);
    through_Modal<AddCue>([&] { menu_At(timeline, free_Point(30), {text("CueGui", "Create Note")}); },
                          [this](AddCue *dialog) {
                              tour->check_Cue_Page(dialog, "note");
                              QTest::keyClicks(part<QLineEdit>(dialog, "lineEdit"), QStringLiteral("Finale"));
                              click(part<QPushButton>(dialog, "createNoteOkBtn"));
                          });
    const QVector<Cuedata_t *> &cues = window->findChild<AddCue *>()->cue_List;
    QTRY_COMPARE(cues.size(), 4);
    tour->check(window, "timeline with cues");
    tour->check_Timeline(timeline, cues, "timeline with cues");
}

void TestReadableEditor::visit_Cue_Changes()
{
    auto *timeline = window_Child<CueGui>(window, "cueGui");
    AddCue *cues = window->findChild<AddCue *>();
    const QString change = text("CueGui", "Change");
    const QStringList names{"change device cue", "change pyro cue", "change pyro cue 2", "change note"};
    const char *cancels[] = {"dmxChangeCancelBtn", "pyroChangeCancelBtn", "pyroChangeCancelBtn", "changeNoteCancelBtn"};
    for (int i = 0; i < cues->cue_List.size(); ++i) {
        const Cuedata_t *cue = cues->cue_List.at(i);
        through_Modal<AddCue>([&] { menu_At(timeline, cue_Box_Centre(timeline, cue), {change}); },
                              [&](AddCue *dialog) {
                                  tour->check_Cue_Page(dialog, names.at(i));
                                  click(part<QPushButton>(dialog, cancels[i]));
                              });
    }

    timeline->setFocus();
    QTest::keyClick(timeline, Qt::Key_A, Qt::ControlModifier);
    QTRY_COMPARE(cues->sele_Cue_List.size(), 4);
    tour->check_Timeline(timeline, cues->cue_List, "timeline, every cue chosen");
    const QPoint selected_At = cue_Box_Centre(timeline, cues->cue_List.at(1));
    through_Modal<AddCue>([&] { menu_At(timeline, selected_At, {text("CueGui", "Multi Change")}); },
                          [this](AddCue *dialog) {
                              auto *tabs = part<QTabWidget>(dialog, "addsele");
                              open_Tab(tabs, 0);
                              tour->check_Cue_Page(dialog, "multi-change devices");
                              open_Tab(tabs, 1);
                              tour->check_Cue_Page(dialog, "multi-change pyro");
                              click(part<QPushButton>(dialog, "pyroMoreChangeCancelBtn"));
                          });
}

void TestReadableEditor::visit_Cue_Table()
{
    auto *bar = child<QMenuBar>("menubar");
    auto *setting = child<QMenu>("menuSetting");
    auto *view = child<QMenu>("menuView");
    const auto choose_View = [&](QAction *action) {
        click(bar, bar->actionGeometry(setting->menuAction()).center());
        QTRY_VERIFY(setting->isVisible());
        click(setting, setting->actionGeometry(view->menuAction()).center());
        QTRY_VERIFY(view->isVisible());
        click(view, view->actionGeometry(action).center());
    };
    choose_View(child<QAction>("actionTable"));
    auto *table = child<MyTableWidget>("myTableWidget");
    QTRY_VERIFY(table->isVisible());
    tour->check(window, "cue table");
    click(table->viewport(), table->visualRect(table->model()->index(1, 1)).center());
    QTRY_VERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    tour->check(window, "cue table, a cue chosen");
    choose_View(child<QAction>("actionGraph"));
    QTRY_VERIFY(!child<MyTableWidget>("myTableWidget")->isVisible());
}

void TestReadableEditor::visit_Project_Pages()
{
    auto *bar = child<QMenuBar>("menubar");
    auto *menu = child<QMenu>("menuProject");
    choose_In_Menu_Bar(bar, menu, child<QAction>("actionSave_Project"));
    through_Modal<Project>([&] { choose_In_Menu_Bar(bar, menu, child<QAction>("actionSave_As_Project")); },
                           [this](Project *dialog) {
                               tour->check(dialog, "save project as");
                               click(part<QPushButton>(dialog, "savecancelBtn"));
                           });
    picker->answer = project_Dir;
    through_Modal<Project>([&] { choose_In_Menu_Bar(bar, menu, child<QAction>("actionOpen_Add_Project")); },
                           [this](Project *dialog) {
                               tour->check(dialog, "add project");
                               click(part<QPushButton>(dialog, "addCacelBtn"));
                           });
}

void TestReadableEditor::visit_Download_Dialog()
{
    auto *upload = child<QPushButton>("downloaddotBtn");
    QTRY_VERIFY_WITH_TIMEOUT(upload->isEnabled(), 10000);
    tour->check(window, "editing page, controller linked");
    through_Modal<Dot>([&] { click(upload); },
                       [this](Dot *dialog) {
                           tour->check(dialog, "download");
                           click(part<QPushButton>(dialog, "cancelBtn"));
                       });
}

void TestReadableEditor::keep_Through_Language_Switch(bool chinese)
{
    // The music's length, the download file's version and the music's name stay on the window
    // through the other language and back.
    const QString music = folder->filePath(QStringLiteral("song.wav"));
    QVERIFY(write_Wav(music, WavSpec(), QByteArray(8000 * 2 * 3, '\0')));
    picker->answer = music;
    auto *length = child<QLabel>("label_len");
    auto *version = child<QLabel>("label_7");
    auto *open_Music = child<QPushButton>("openMusicBtn");
    click(open_Music);
    QTRY_COMPARE(open_Music->text(), QStringLiteral("song.wav"));
    QVERIFY(length->text() != QStringLiteral("00:00:00:00"));
    // The box that tells where the download file went, as the designer reads it.
    const QString made = folder->filePath(QStringLiteral("download/song"));
    through_Real_Box(
        [&] { choose_In_Menu_Bar(child<QMenuBar>("menubar"), child<QMenu>("menuFile"), child<QAction>("actionCreate_Dot")); },
        [&](QMessageBox *box) {
            tour->check(box, "download file made");
            QCOMPARE(box->windowTitle(), chinese ? QStringLiteral("成功") : QStringLiteral("success"));
            QCOMPARE(box->text(), (chinese ? QStringLiteral("成功,文件保存在 ") : QStringLiteral("Success, saved in "))
                                      + made + QStringLiteral(".dot2\n") + made + QStringLiteral(".csv"));
            click(box->buttons().first());
        });
    QTRY_VERIFY2(version->text().startsWith(chinese ? QStringLiteral("文件版本：") : QStringLiteral("File Ver:")),
                 qPrintable(version->text()));
    tour->check(window, "editing page with music and download file");
    // The reports tell where they went in the same words.
    const QString report = folder->filePath(QStringLiteral("report/show_cue.xlsx"));
    through_Real_Box(
        [&] {
            choose_In_Menu_Bar(child<QMenuBar>("menubar"), child<QMenu>("menuProject"),
                               child<QAction>("actionSave_As_Excel_xlsx"));
        },
        [&](QMessageBox *box) {
            tour->check(box, "cue report made");
            QCOMPARE(box->windowTitle(), chinese ? QStringLiteral("成功") : QStringLiteral("success"));
            QCOMPARE(box->text(), (chinese ? QStringLiteral("成功,文件保存在 ") : QStringLiteral("Success, saved in ")) + report);
            click(box->buttons().first());
        });

    const QStringList shown{length->text(), version->text(), open_Music->text()};
    choose_Language(!chinese);
    QVERIFY2(version->text().startsWith(chinese ? QStringLiteral("File Ver:") : QStringLiteral("文件版本：")),
             qPrintable(version->text()));
    choose_Language(chinese);
    QCOMPARE((QStringList{length->text(), version->text(), open_Music->text()}), shown);
}

void TestReadableEditor::through_Real_Box(const std::function<void()> &open,
                                          const std::function<void(QMessageBox *)> &visit)
{
    // The real box, whose Ok button is Qt's own, in the window's language; a visit that failed
    // before it clicked the box away leaves it to be closed here.
    MessagePresenter::install(nullptr);
    through_Modal<QMessageBox>(open, [&visit](QMessageBox *box) {
        visit(box);
        if (box->isVisible())
            box->reject();
    });
    MessagePresenter::install(presenter);
}

void TestReadableEditor::visit_Help(bool chinese)
{
    through_Real_Box(
        [&] { choose_In_Menu_Bar(child<QMenuBar>("menubar"), child<QMenu>("menuHelp"), child<QAction>("actionAbout")); },
        [&](QMessageBox *box) {
            tour->check(box, "help");
            QCOMPARE(box->windowTitle(), chinese ? QStringLiteral("关于") : QStringLiteral("about"));
            QVERIFY2(box->text().contains(chinese ? QStringLiteral("快捷键：") : QStringLiteral("Shortcut Key:")),
                     qPrintable(box->text()));
            QVERIFY2(box->text().contains(chinese ? QStringLiteral("选择全部 Cue") : QStringLiteral("Select all Cue")),
                     qPrintable(box->text()));
            QVERIFY2(unaligned_Functions(box).isEmpty(), qPrintable(unaligned_Functions(box).join(' ')));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().first()->text(), chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
            click(box->buttons().first());
        });
}

void TestReadableEditor::visit_Selected_Labels_On_Boxes()
{
    // A note placed just above a device cue's box and a pyro cue's box, so that its label lies on
    // their fill; the note chosen with a click, its label is read where it covers the box.
    auto *timeline = window_Child<CueGui>(window, "cueGui");
    AddCue *cues = window->findChild<AddCue *>();
    const Cuedata_t *under[] = {cues->cue_List.at(0), cues->cue_List.at(1)};
    const QStringList names{QStringLiteral("device"), QStringLiteral("pyro")};
    for (int i = 0; i < names.size(); ++i) {
        const CueMark *below = under[i]->mark;
        timeline->xAxis->setRange(below->left - 1, below->end + 1);
        timeline->replot();
        const QRectF box = cue_Box(timeline, under[i]);
        // Above the box, further than a click reaches for its edge, clear of its tie lines and
        // right of its own label, which would stand in for the note's.
        const QRectF below_Label = below->layer()->label_Rect(below);
        const QPoint at(qRound(below_Label.right()) + 10, qRound(box.top()) - 10);
        const QVector<Cuedata_t *> before = cues->cue_List;
        through_Modal<AddCue>([&] { menu_At(timeline, at, {text("CueGui", "Create Note")}); },
                              [this](AddCue *dialog) {
                                  QTest::keyClicks(part<QLineEdit>(dialog, "lineEdit"), QStringLiteral("Finale"));
                                  click(part<QPushButton>(dialog, "createNoteOkBtn"));
                              });
        QTRY_COMPARE(cues->cue_List.size(), before.size() + 1);
        const auto added = std::find_if(cues->cue_List.begin(), cues->cue_List.end(),
                                        [&before](Cuedata_t *cue) { return !before.contains(cue); });
        const CueMark *note = (*added)->mark;
        timeline->replot();
        const QRectF label = note->layer()->label_Rect(note);
        timeline_Click(timeline, label.center());
        QTRY_VERIFY(note->selected);
        QTRY_VERIFY(!below->selected);
        // The whole label on the box's fill, inside its outline.
        QVERIFY2(box.adjusted(2, 2, -2, -2).contains(label) && !label.intersects(below_Label), qPrintable(names.at(i)));
        tour->check_Timeline(timeline, cues->cue_List,
                             {screen::DrawnText{label.toAlignedRect(),
                                                QStringLiteral("chosen label on a %1 box").arg(names.at(i))}},
                             QStringLiteral("timeline, a chosen label on a %1 box").arg(names.at(i)));
        tour->check_Label_On_Plate(timeline, label,
                                   QStringLiteral("timeline, a chosen label on its plate on a %1 box").arg(names.at(i)));
    }
}

QTEST_MAIN(TestReadableEditor)
#include "tst_readable_editor.moc"
