#pragma once
// TMyApp: the application object. It creates the title window and runs the message
// loop until the title window is closed. RunMiruka is the program entry.
#include <memory>
#include <string>
#include <vector>

namespace miruka {

class TMyWindow;

class TMyApp {
public:
    TMyApp(std::string name, std::string commandLine, std::vector<std::string> arguments = {});
    ~TMyApp();
    // Creates and shows the title window, then runs the loop; the exit code.
    int Run();
    TMyWindow* MainWindow() const { return window_.get(); }

private:
    std::string name_;
    std::string commandLine_;
    std::vector<std::string> arguments_;
    std::unique_ptr<TMyWindow> window_;
};

// Program start: the application name, P and the file paths built from it, the joined
// command line, then the application runs.
int RunMiruka(int argc, char** argv);

}  // namespace miruka
