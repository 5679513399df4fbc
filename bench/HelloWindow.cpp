// The start-up benchmark's reference: the smallest Qt widget program, a main window of the
// given size ("1280x800") holding one line of text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int width = 640;
    int height = 480;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello, world")));
    window.setGeometry(0, 0, width, height);
    window.show();
    return application.exec();
}
