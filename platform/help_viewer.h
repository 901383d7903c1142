#pragma once
// The help viewer: one HTML page per help topic number (resources/help/<topic>.html),
// or a page the program makes itself (the key list), shown in a small window of its
// own with a keyword search over every page. The window stays usable beside a modal
// dialog and Esc closes it. Every request is remembered so that tests can see which
// topic was asked for.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QPointer>

class QWidget;

namespace miruka::platform {

class HelpPane;

class HelpViewer {
public:
    enum class Kind { Topic, KeywordSearch, HelpOnHelp, Quit };
    struct Request {
        Kind kind;
        int topic;             // Topic
        std::string key;       // KeywordSearch
    };
    // A page found by the keyword search.
    struct Found {
        std::string page;      // "4001.html"
        std::string title;     // UTF-8
    };

    static HelpViewer& Instance();

    void ShowTopic(int topic);                 // a missing page shows the contents page
    // The search field with `key` (cp932); a key that is not empty is searched at once.
    void KeywordSearch(const std::string& key);
    void HelpOnHelp();
    void Quit();

    // A topic whose page the program makes (UTF-8 HTML) in place of a file.
    void SetPageMaker(int topic, std::function<std::string()> make);

    // The pages whose text holds `key` (UTF-8), ignoring case, in topic order.
    std::vector<Found> Search(const std::string& key) const;

    bool Visible() const;
    QWidget* Window() const;
    int ShownTopic() const { return shownTopic_; }
    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    bool HasPage(int topic) const;

private:
    friend class HelpPane;
    HelpViewer() = default;
    HelpPane& Pane();
    // The HTML of a page, made or read from its file; empty when there is none.
    std::string PageHtml(const std::string& page) const;
    void ShowPage(const std::string& page, const std::string& anchor = "");
    void ShowSearchResults(const std::string& key);

    QPointer<HelpPane> pane_;
    std::map<int, std::function<std::string()>> makers_;
    int shownTopic_ = 0;
    std::vector<Request> requests_;
};

}  // namespace miruka::platform
