#include "titlewin/my_app.h"

#include <QApplication>

#include "platform/files.h"
#include "titlewin/my_window.h"

namespace miruka {

TMyApp::TMyApp(std::string name, std::string commandLine, std::vector<std::string> arguments)
    : name_(std::move(name)), commandLine_(std::move(commandLine)), arguments_(std::move(arguments))
{
}

TMyApp::~TMyApp() = default;

int TMyApp::Run()
{
    window_ = std::make_unique<TMyWindow>(commandLine_, arguments_);
    window_->show();
    return QApplication::exec();
}

int RunMiruka(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("miruka"));
    Globals().programDirectory = platform::ProgramDirectory();
    TMyApp application(kAppName, JoinCommandLine(argc, argv), std::vector<std::string>(argv + 1, argv + argc));
    return application.Run();
}

}  // namespace miruka
