#pragma once
// The help viewer: one HTML page per help topic number (resources/help/<topic>.html),
// shown in a small window of its own. Every request is remembered so that tests can
// see which topic was asked for.
#include <memory>
#include <string>
#include <vector>

class QTextBrowser;

namespace miruka::platform {

class HelpViewer {
public:
    enum class Kind { Topic, KeywordSearch, HelpOnHelp, Quit };
    struct Request {
        Kind kind;
        int topic;             // Topic
        std::string key;       // KeywordSearch
    };

    static HelpViewer& Instance();

    void ShowTopic(int topic);                 // a missing page shows the contents page
    void KeywordSearch(const std::string& key);
    void HelpOnHelp();
    void Quit();

    bool Visible() const;
    int ShownTopic() const { return shownTopic_; }
    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    static bool HasPage(int topic);

private:
    HelpViewer() = default;
    void ShowPage(const std::string& page, const std::string& anchor = "");

    QTextBrowser* window_ = nullptr;
    int shownTopic_ = 0;
    std::vector<Request> requests_;
};

}  // namespace miruka::platform
