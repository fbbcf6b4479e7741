// A plain Qt program's start, the floor of the controller's start-up benchmark: a full-screen
// window with one label, which prints "first page painted" when it first paints, as the
// controller logs it.

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <cstdio>

namespace {

class Page : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!painted) {
            painted = true;
            std::printf("first page painted\n");
            std::fflush(stdout);
        }
    }

private:
    bool painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Page page(QStringLiteral("Tessaron2"));
    page.setAlignment(Qt::AlignCenter);
    page.showFullScreen();
    return app.exec();
}
