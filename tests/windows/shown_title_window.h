#pragma once
// A title window shown on a fresh home for a window test, W() and S() to reach it and
// its state, and logs written into the home. The dialogs change the current directory:
// it goes back to "/" when the window is gone.
#include <QCoreApplication>

#include <unistd.h>

#include <memory>
#include <string>

#include "tests/windows/fresh_home.h"

namespace miruka::testing {

// `Base` is FreshHome or a fixture built on it.
template <class Window = TMyWindow, class Base = FreshHome>
class ShownTitleWindow : public Base {
protected:
    ShownTitleWindow() : window_(std::make_unique<Window>())
    {
        window_->show();
        QCoreApplication::processEvents();
    }
    ~ShownTitleWindow() override
    {
        window_.reset();
        (void)chdir("/");
    }

    Window& W() { return *window_; }
    const TitleState& S() { return window_->State(); }
    // Writes a log into the home; its path.
    std::string Log(const std::string& name, const std::string& bytes)
    {
        this->WriteFile(this->Home() + name, bytes);
        return this->Home() + name;
    }

    std::unique_ptr<Window> window_;
};

}  // namespace miruka::testing
