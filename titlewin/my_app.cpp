#include "titlewin/my_app.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/resources.h"
#include "store/file_facts.h"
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

namespace {

// "miruka --version": the program's name and the resources it found, without a window.
// Fails when the menus, the keyboard table or the help pages are not there.
int PrintVersion(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    const std::string dir = platform::ResourceDirectory();
    const bool found = FileExists(dir + "menus.rc") && FileExists(dir + "keys.rc") && FileExists(dir + "help/1000.html");
    std::printf("%s\nresources: %s\n", kAppName, dir.c_str());
    if (!found) std::fprintf(stderr, "miruka: no resources in %s\n", dir.c_str());
    return found ? 0 : 1;
}

}  // namespace

int RunMiruka(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return PrintVersion(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("miruka"));
    Globals().programDirectory = platform::ProgramDirectory();
    TMyApp application(kAppName, JoinCommandLine(argc, argv), std::vector<std::string>(argv + 1, argv + argc));
    return application.Run();
}

}  // namespace miruka
