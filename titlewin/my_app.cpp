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
    ProgramGlobals& g = Globals();
    g.programDirectory = platform::ProgramDirectory();
    g.commandLine = JoinCommandLine(argc, argv);
    TMyApp application(kAppName, g.commandLine, std::vector<std::string>(argv + 1, argv + argc));
    g.commandLine.clear();
    return application.Run();
}

}  // namespace miruka
