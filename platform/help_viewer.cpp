#include "platform/help_viewer.h"

#include <QTextBrowser>
#include <QUrl>

#include "platform/resources.h"
#include "platform/text.h"
#include "store/file_facts.h"

namespace miruka::platform {

namespace {
const int kContentsTopic = 1000;
}

HelpViewer& HelpViewer::Instance()
{
    static HelpViewer viewer;
    return viewer;
}

bool HelpViewer::HasPage(int topic) { return FileExists(ResourcePath("help/" + std::to_string(topic) + ".html")); }

void HelpViewer::ShowPage(const std::string& page, const std::string& anchor)
{
    if (!window_) {
        window_ = new QTextBrowser;
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->setWindowTitle(ToScreen("MIRUKA ﾍﾙﾌﾟ"));
        window_->setOpenLinks(true);
        window_->setSearchPaths({QString::fromStdString(ResourcePath("help"))});
        window_->resize(560, 480);
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(ResourcePath("help/" + page)));
    if (!anchor.empty())
        url.setFragment(QString::fromStdString(anchor));
    window_->setSource(url);
    window_->show();
    window_->raise();
}

void HelpViewer::ShowTopic(int topic)
{
    requests_.push_back(Request{Kind::Topic, topic, ""});
    shownTopic_ = HasPage(topic) ? topic : kContentsTopic;
    ShowPage(std::to_string(shownTopic_) + ".html");
}

void HelpViewer::KeywordSearch(const std::string& key)
{
    requests_.push_back(Request{Kind::KeywordSearch, 0, key});
    shownTopic_ = 0;
    ShowPage("index.html");
}

void HelpViewer::HelpOnHelp()
{
    requests_.push_back(Request{Kind::HelpOnHelp, 0, ""});
    shownTopic_ = 0;
    ShowPage("howto.html");
}

void HelpViewer::Quit()
{
    requests_.push_back(Request{Kind::Quit, 0, ""});
    if (window_) {
        delete window_;
        window_ = nullptr;
    }
    shownTopic_ = 0;
}

bool HelpViewer::Visible() const { return window_ && window_->isVisible(); }

}  // namespace miruka::platform
