/*
 * Shows help pages as HTML in one reusable window and searches their text. Requests enter through
 * HelpViewer, where PageHtml gets the page from a registered maker or a resource file and ShowPage
 * hands it to HelpPane::ShowHtml. Typed searches and clicked page links go from the pane back to
 * the viewer, so they take the same path. The viewer holds the pane by QPointer, makes it on first
 * use and makes a new one after Quit has deleted it.
 */
#include "platform/help_viewer.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "platform/resources.h"
#include "platform/text.h"
#include "store/file_facts.h"

namespace miruka::platform {

namespace {

const int kContentsTopic = 1000;
const char kSearchPage[] = "index.html";

// "4001.html" -> 4001; 0 for a page without a topic number.
int TopicOfPage(const std::string& page)
{
    // Six characters are the least that can hold one digit and ".html".
    if (page.size() < 6 || page.compare(page.size() - 5, 5, ".html") != 0) return 0;
    const std::string digits = page.substr(0, page.size() - 5);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(digits.c_str());
}

QString HtmlTitle(const QString& html)
{
    // The dot does not match a line break, so a title spread over several lines is not found and
    // gives an empty string.
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QString PlainText(const QString& html)
{
    // Parsing the page drops its tags and decodes entities, so a search for "href" does not hit
    // the markup.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

}  // namespace

// The help window: the search row above the page. Esc closes it. While a modal dialog
// runs it is a window of that dialog, so that the dialog does not block it; when the
// dialog goes it stands on its own again.
class HelpPane : public QWidget {
public:
    explicit HelpPane(HelpViewer& viewer) : viewer_(viewer)
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(ToScreen("MIRUKA ﾍﾙﾌﾟ"));
        // Closing only hides the pane, so its place and search text are still there for the next
        // request.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("キーワード:"), this));
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("HelpSearch"));
        row->addWidget(search_, 1);
        auto* find = new QPushButton(QStringLiteral("検索"), this);
        find->setObjectName(QStringLiteral("HelpFind"));
        find->setAutoDefault(false);
        row->addWidget(find);
        auto* contents = new QPushButton(QStringLiteral("目次"), this);
        contents->setAutoDefault(false);
        row->addWidget(contents);
        layout->addLayout(row);
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("HelpPage"));
        // The browser must not load links itself, because a page may come from a maker and have no
        // file. Clicks go to Follow instead.
        browser_->setOpenLinks(false);
        // HTML set from a string has no base address, so relative names in it are looked up in
        // this directory.
        browser_->setSearchPaths({QString::fromStdString(ResourcePath("help"))});
        layout->addWidget(browser_, 1);
        resize(600, 520);

        QObject::connect(search_, &QLineEdit::returnPressed, this, [this] { SearchTyped(); });
        QObject::connect(find, &QPushButton::clicked, this, [this] { SearchTyped(); });
        QObject::connect(contents, &QPushButton::clicked, this, [this] { viewer_.ShowPage("1000.html"); });
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
    }

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* SearchField() const { return search_; }

    void ShowHtml(const QString& html, const QString& anchor)
    {
        browser_->setHtml(html);
        if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
        else browser_->moveCursor(QTextCursor::Start);
        // The move to a modal dialog comes before show(), since setParent hides the window.
        StandBesideModal();
        show();
        raise();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A deleted parent deletes its child windows, so the pane must leave the dialog before the
        // dialog is gone.
        if (watched == owner_ && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) StandAlone();
        return QWidget::eventFilter(watched, event);
    }

private:
    void SearchTyped() { viewer_.ShowSearchResults(search_->text().toStdString()); }

    void Follow(const QUrl& url)
    {
        // Web links are ignored; the viewer shows only its own pages.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) return;
        // Only the file name counts: "help/4001.html#keys" opens 4001.html at the anchor keys. A
        // bare "#keys" names no page and scrolls the one being shown.
        const std::string page = QFileInfo(url.path()).fileName().toStdString();
        if (page.empty()) {
            if (url.hasFragment()) browser_->scrollToAnchor(url.fragment());
            return;
        }
        viewer_.ShowPage(page, url.fragment().toStdString());
    }

    // A modal dialog blocks every window that is not its own.
    void StandBesideModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A pane that already belongs to this dialog stays as it is.
        if (modal == nullptr || modal == this || modal == owner_) return;
        // Leaves an earlier dialog first, which removes the event filter there, so that owner_ is
        // the one dialog being watched.
        StandAlone();
        const QRect place = geometry();
        const bool wasShown = isVisible();
        owner_ = modal;
        owner_->installEventFilter(this);
        setParent(modal, Qt::Window);
        if (wasShown) setGeometry(place);
    }

    void StandAlone()
    {
        if (owner_.isNull()) return;
        owner_->removeEventFilter(this);
        owner_ = nullptr;
        // Place and visibility are read before setParent, which hides the window and may move it.
        const QRect place = geometry();
        const bool wasShown = isVisible();
        setParent(nullptr, Qt::Window);
        setGeometry(place);
        if (wasShown) show();
    }

    HelpViewer& viewer_;
    QLineEdit* search_;
    QTextBrowser* browser_;
    // The dialog the pane belongs to at present, null while it stands alone. The pointer clears
    // itself if the dialog is deleted.
    QPointer<QWidget> owner_;
};

HelpViewer& HelpViewer::Instance()
{
    static HelpViewer viewer;
    return viewer;
}

HelpPane& HelpViewer::Pane()
{
    // Null before the first use and after Quit.
    if (pane_.isNull()) pane_ = new HelpPane(*this);
    return *pane_;
}

void HelpViewer::SetPageMaker(int topic, std::function<std::string()> make) { makers_[topic] = std::move(make); }

bool HelpViewer::HasPage(int topic) const
{
    return makers_.count(topic) != 0 || FileExists(ResourcePath("help/" + std::to_string(topic) + ".html"));
}

std::string HelpViewer::PageHtml(const std::string& page) const
{
    const int topic = TopicOfPage(page);
    // A maker wins over a file of the same topic. The test for 0 keeps named pages such as
    // howto.html from reaching a maker registered under 0.
    if (const auto it = makers_.find(topic); topic != 0 && it != makers_.end()) return it->second();
    std::string html;
    if (!ReadResource("help/" + page, html)) return std::string();
    return html;
}

void HelpViewer::ShowPage(const std::string& page, const std::string& anchor)
{
    std::string html = PageHtml(page);
    // A missing page falls back to the contents page; if that is missing too, the window shows an
    // empty page.
    if (html.empty()) html = PageHtml(std::to_string(kContentsTopic) + ".html");
    const int topic = TopicOfPage(page);
    // A page without a number leaves shownTopic_ as it was, so HelpOnHelp clears it before coming
    // here.
    if (topic != 0) shownTopic_ = topic;
    Pane().ShowHtml(QString::fromUtf8(html.data(), static_cast<int>(html.size())), QString::fromStdString(anchor));
}

void HelpViewer::ShowTopic(int topic)
{
    // The request keeps the topic asked for, shownTopic_ the one displayed: if 9999 has no page,
    // 9999 is recorded and 1000 is shown.
    requests_.push_back(Request{Kind::Topic, topic, ""});
    shownTopic_ = HasPage(topic) ? topic : kContentsTopic;
    ShowPage(std::to_string(shownTopic_) + ".html");
}

std::vector<HelpViewer::Found> HelpViewer::Search(const std::string& key) const
{
    std::vector<Found> found;
    const QString needle = QString::fromUtf8(key.data(), static_cast<int>(key.size())).trimmed();
    if (needle.isEmpty()) return found;
    std::vector<int> topics;
    QDir dir(QString::fromStdString(ResourcePath("help")));
    // Pages without a number, such as index.html and howto.html, give 0 and are not searched.
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files))
        if (int topic = TopicOfPage(name.toStdString())) topics.push_back(topic);
    for (const auto& [topic, make] : makers_) topics.push_back(topic);
    std::sort(topics.begin(), topics.end());
    // A topic with both a file and a maker was added twice; unique finds the pair only because the
    // list is sorted.
    topics.erase(std::unique(topics.begin(), topics.end()), topics.end());
    for (int topic : topics) {
        const std::string page = std::to_string(topic) + ".html";
        // Each page is read or made anew for every search, so the makers run here too and must be
        // cheap enough for that.
        const std::string html = PageHtml(page);
        const QString text = QString::fromUtf8(html.data(), static_cast<int>(html.size()));
        if (PlainText(text).contains(needle, Qt::CaseInsensitive))
            found.push_back(Found{page, HtmlTitle(text).toStdString()});
    }
    return found;
}

void HelpViewer::ShowSearchResults(const std::string& key)
{
    const QString k = QString::fromUtf8(key.data(), static_cast<int>(key.size())).trimmed();
    if (k.isEmpty()) {
        ShowPage(kSearchPage);
        return;
    }
    const std::vector<Found> found = Search(key);
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>検索結果</title></head><body>");
    // The key is the user's text and is escaped, so a typed "<" is shown and not read as a tag.
    html += QStringLiteral("<h2>「%1」を含む項目</h2>").arg(k.toHtmlEscaped());
    if (found.empty()) {
        html += QStringLiteral("<p>見つかりませんでした。別の言葉で試すか、<a href=\"%1\">項目の一覧</a>から選んでください。</p>")
                    .arg(QString::fromLatin1(kSearchPage));
    } else {
        html += QStringLiteral("<ul>");
        // Both values go in with one arg call, so a "%1" inside a title is not taken for a
        // placeholder.
        for (const Found& f : found)
            html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                        .arg(QString::fromStdString(f.page), QString::fromUtf8(f.title.c_str()).toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<p><a href=\"1000.html\">目次へ</a></p></body></html>");
    shownTopic_ = 0;
    Pane().ShowHtml(html, QString());
}

void HelpViewer::KeywordSearch(const std::string& key)
{
    requests_.push_back(Request{Kind::KeywordSearch, 0, key});
    shownTopic_ = 0;
    HelpPane& pane = Pane();
    pane.SearchField()->setText(ToScreen(key));
    // The key came in as cp932, but the search expects UTF-8, so the converted text is read back
    // from the field.
    ShowSearchResults(pane.SearchField()->text().toStdString());
    pane.activateWindow();
    pane.SearchField()->setFocus();
    // With the whole key selected, typing replaces it.
    pane.SearchField()->selectAll();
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
    // Deleting the pane leaves makers_ and requests_ alone, so the next request builds a new pane
    // over the same pages.
    if (!pane_.isNull()) delete pane_.data();
    pane_ = nullptr;
    shownTopic_ = 0;
}

// A closed pane still exists but is hidden, so both tests are needed.
bool HelpViewer::Visible() const { return !pane_.isNull() && pane_->isVisible(); }

QWidget* HelpViewer::Window() const { return pane_.data(); }

}  // namespace miruka::platform
