#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavora");
    QMainWindow window;
    window.setWindowTitle("Tavora");
    window.resize(9540 / 15, 7250 / 15);
    window.show();
    return QApplication::exec();
}
