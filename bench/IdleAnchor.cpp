// The yardstick for a tray program at rest: a bare Qt Widgets program with what the frame has on
// screen (a main window, a menu bar, a 100-row table, a tray icon) and a 1.25 s timer of its own,
// whose handler sets the status text as a tick with nothing to do would. It does nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QStyle>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Idle anchor"));
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Item"));
    }
    auto* table = new QTableWidget(100, 4, &window);
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 4; ++column) {
            table->setItem(row, column, new QTableWidgetItem(QString::number(row * 4 + column)));
        }
    }
    window.setCentralWidget(table);
    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    tray.show();
    window.resize(800, 600);
    window.show();

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window,
                     [&window] { window.statusBar()->showMessage(QStringLiteral("Next: nothing")); });
    timer.start(1250);
    return QApplication::exec();
}
