// A stand-in for the user's editor in the tests and screenshots on a real X display: a
// plain text window on the file of its last argument, with the process's own window
// (Qt gives it _NET_WM_PID). It ends when the file named by STAND_IN_EDITOR_HOLD is gone
// (at once when the variable is not set and the window is closed).
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]) : QString();
    QPlainTextEdit editor;
    editor.setWindowTitle("stand-in editor - " + file);
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        QStringDecoder cp932("CP932");
        editor.setPlainText(cp932(in.readAll()));
    }
    editor.resize(640, 300);
    editor.show();
    const QByteArray hold = qgetenv("STAND_IN_EDITOR_HOLD");
    if (!hold.isEmpty()) {
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [hold] {
            if (!QFile::exists(QString::fromLocal8Bit(hold))) QApplication::quit();
        });
        poll->start(50);
    }
    return app.exec();
}
