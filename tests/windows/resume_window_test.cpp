// Resume files seen from the title window: a log closed and opened again as a user
// does it (another log loaded, the window closed), its titles, read marks, marks, order,
// columns, forum column and selected title, and the messages of the resume settings.
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/multi_open_dlg.h"
#include "store/article_base.h"
#include "store/file_facts.h"
#include "tests/store/log_files_fixture.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/title_list.h"

namespace miruka::testing {
namespace {

// Loads, marks, reorders and closes small logs through a real title window, then compares what a
// later load of the same log brings back. The fixture writes the logs with a set modification
// time, because size and time decide whether a log counts as unchanged. A resume file is written
// when its log is closed, either by loading another log or by closing the window, so each test
// closes the log first and checks afterwards. Start() replaces the window and points it at the
// resume directory again.
class ResumeWindowUnderTest : public TMyWindow {
protected:
    void StartEditor(const std::string&, const std::string&) override {}
    QWidget* CreateArticleWindow(const std::string&, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

// In seconds since the epoch. A fixed value lets a test rewrite a log and restore exactly this
// time, or add 60 or 3600 to make the log look changed.
constexpr int64_t kLogTime = 900000000;

// A NIFTY-Serve forum whose name is wider than the mail entries', then five mails.
std::string ForumAndMails(int mails = 5, int firstMail = 1)
{
    // By default this gives six articles, the forum entry with serial 0 and mails 1 to 5 with the
    // same serials. ForumAndMails(4, 2) gives five, the forum entry and mails 2 to 5, so each mail
    // moves down one serial.
    std::string text = "- FMIRU  MES( 3):ミルカの使い方を語る部屋          -\r\n"
                       "00001/00000 GHC00001 山田太郎         話題1\r\n( 3)   97/05/01 21:01\r\n\r\n本文\r\n";
    for (int n = firstMail; n < firstMail + mails; ++n) text += PcvanMail(n);
    return text;
}

class ResumeWindow : public FreshHome {
protected:
    ResumeWindow()
    {
        // Must be set before Start(), which copies it into the window's configuration.
        resumeDir_ = Home() + "resume/";
        MakeDirectories(resumeDir_);
        Start();
        log_ = Log("LOG.TXT", ForumAndMails());
        other_ = Log("OTHER.TXT", PcvanMail(8));
    }
    ~ResumeWindow() override
    {
        window_.reset();
        (void)chdir("/");
    }
    void Start()
    {
        // When an old window is still held, the new one is constructed before the assignment
        // destroys the old.
        window_ = std::make_unique<ResumeWindowUnderTest>();
        window_->show();
        QCoreApplication::processEvents();
        W().Config().resumDir = resumeDir_;
    }
    std::string Log(const std::string& name, const std::string& bytes)
    {
        WriteFile(Home() + name, bytes);
        // Writing sets the modification time to now, so the time has to be put back after the
        // write.
        Touch(Home() + name, kLogTime);
        return Home() + name;
    }
    static void Touch(const std::string& path, int64_t seconds)
    {
        struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
        // A failed assertion leaves only this function, and the calling test goes on.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    TMyWindow& W() { return *window_; }
    const TitleState& S() { return window_->State(); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < S().shownCount; ++i) rows.push_back(W().TitleList()->RowText(i));
        return rows;
    }
    std::string CurrentTitle() { return S().store->At(S().currentPosition)->title; }
    // Read (r), marked (m) or neither (-) per article, in file order.
    std::string Flags()
    {
        // Filled by serial, not by position, so the string stays the same when the display order
        // changes. A '?' left over means that no article had that serial.
        std::string flags(static_cast<size_t>(S().totalCount), '?');
        for (int i = 0; i < S().totalCount; ++i) {
            const Article& a = *S().store->At(i);
            // A mark wins over the read flag, so an article that has both shows as m.
            if (a.serial < flags.size()) flags[a.serial] = a.markNo ? 'm' : a.readFlag ? 'r' : '-';
        }
        return flags;
    }
    // Read marks, a mark, another order and columns, the fourth title selected.
    void UseTheLog()
    {
        // The flags are set while positions still equal serials, which makes Flags() read
        // "-rm-r-". The selection comes last because position 3 is meant in the new order.
        W().LoadFiles({log_}, false);
        W().Host().MarkRead(1);
        W().Host().MarkRead(4);
        W().ToggleMarkAt(2);
        W().Command(CM_ORDER_REVERSE);
        W().Command(CM_COLUMN_DATE);
        W().SelectPosition(3);
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }

    std::string resumeDir_, log_, other_;
    std::unique_ptr<ResumeWindowUnderTest> window_;
};

TEST_F(ResumeWindow, AnUnchangedLogReopensAsItWasLeftWithoutBeingParsed)
{
    UseTheLog();
    const std::vector<std::string> rows = Rows();
    const std::string flags = Flags();
    const std::string current = CurrentTitle();
    const int width = ArticleBase::ForumColumnWidth();
    // The width must differ from the 10 checked below, or its return after the reload would prove
    // nothing.
    ASSERT_GT(width, 10);
    W().LoadFiles({other_}, false);   // closes LOG.TXT: its resume file is written
    ASSERT_TRUE(FileExists(resumeDir_ + "LOG.mkw"));
    // Moves order and columns away from what UseTheLog() chose, so that the values checked later
    // can only come from the resume file.
    W().Command(CM_ORDER_FILE);
    W().Command(CM_COLUMN_FORUM);
    EXPECT_EQ(ArticleBase::ForumColumnWidth(), 10);

    // Same size and time, other titles: only a parse would show them.
    std::string bytes = ReadFile(log_);
    // Both words take four bytes, so the size of the log stays the same. The search ends because
    // the new word does not contain the old one.
    for (size_t at = bytes.find("件名"); at != std::string::npos; at = bytes.find("件名", at)) bytes.replace(at, 4, "題名");
    WriteFile(log_, bytes);
    Touch(log_, kLogTime);

    W().LoadFiles({log_}, false);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(CurrentTitle(), current);
    EXPECT_EQ(W().TitleList()->CurrentRow(), 3);
    EXPECT_EQ(W().Config().displayOrder, 1);
    EXPECT_EQ(W().Config().columnMode, 2);
    EXPECT_EQ(ArticleBase::ForumColumnWidth(), width);
    EXPECT_EQ(S().loadedFiles, std::vector<std::string>{log_});
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ResumeWindow, AGrownLogKeepsTheOldReadFlagsMarksAndSelection)
{
    UseTheLog();
    const std::string current = CurrentTitle();
    W().close();   // the exit writes the resume file
    // W() and S() dereference window_, so neither may be used until Start() has made a new window.
    window_.reset();

    // The old bytes stay as an unchanged beginning, and two mails follow them, which turns six
    // articles into eight.
    WriteFile(log_, ForumAndMails() + PcvanMail(6) + PcvanMail(7));
    Touch(log_, kLogTime + 3600);
    Start();
    W().LoadFiles({log_}, false);
    EXPECT_EQ(S().totalCount, 8);
    EXPECT_EQ(Flags(), "-rm-r---") << "old flags kept, the appended mails unread";
    EXPECT_EQ(CurrentTitle(), current);
    EXPECT_EQ(W().Config().displayOrder, 1);
    EXPECT_EQ(W().Config().columnMode, 2);
}

TEST_F(ResumeWindow, ALogChangedOrShrunkIsParsedAndKeepsTheFlagsOfWhatIsLeft)
{
    UseTheLog();
    W().LoadFiles({other_}, false);
    // The first mail gone, a new one at the end; the size and time changed.
    WriteFile(log_, ForumAndMails(4, 2));
    Touch(log_, kLogTime + 60);
    W().LoadFiles({log_}, false);
    EXPECT_EQ(S().totalCount, 5);
    // Mail 2 moves from serial 2 to 1 and mail 4 from serial 4 to 3, so the flags follow the
    // articles and not their old positions. The read flag of mail 1 goes with it.
    EXPECT_EQ(Flags(), "-m-r-") << "the mails 2 and 4 keep their mark and read flag";
    for (const std::string& row : Rows()) EXPECT_EQ(row.find("件名1"), std::string::npos) << row;
}

TEST_F(ResumeWindow, WhereTheFileIsWrittenByTheResumeDirectorySetting)
{
    struct Case {
        const char* name;
        std::string resumDir;
        std::vector<std::string> logs;
        // An empty string equals none of the paths checked, so such a case expects all three to be
        // absent.
        std::string file;   // "" for none anywhere
    };
    const Case cases[] = {
        {"$InputDir$: beside the log", "$InputDir$", {log_}, Home() + "LOG.mkw"},
        {"a directory without a drive: none", "\\RESUME\\", {log_}, ""},
        {"empty: none", "", {log_}, ""},
        {"two logs loaded together: none", resumeDir_, {log_, other_}, ""},
    };
    for (const Case& c : cases) {
        // Removes what an earlier case wrote, which would otherwise count as a file of this one.
        for (const std::string& f : {Home() + "LOG.mkw", resumeDir_ + "LOG.mkw", resumeDir_ + "OTHER.mkw"})
            ::unlink(f.c_str());
        Start();
        // Overrides the directory that Start() has just set, before a log is loaded.
        W().Config().resumDir = c.resumDir;
        W().LoadFiles(c.logs, false);
        W().close();
        window_.reset();
        for (const std::string& f : {Home() + "LOG.mkw", resumeDir_ + "LOG.mkw", resumeDir_ + "OTHER.mkw"})
            EXPECT_EQ(FileExists(f), f == c.file) << c.name << ": " << f;
    }
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ResumeWindow, ALongPathAndAFailedWriteShowTheirMessagesAndLeaveTheLog)
{
    // The 70 letters, the slash and LOG.TXT make 78 characters before Home() is counted, which
    // takes the path past the limit of 80 named in the message.
    const std::string deep = Home() + std::string(70, 'd') + "/";
    MakeDirectories(deep);
    WriteFile(deep + "LOG.TXT", ForumAndMails());
    W().LoadFiles({deep + "LOG.TXT"}, false);
    W().LoadFiles({log_}, false);
    // Changed while log_ is open, so the write on closing it, caused by the next load, meets a
    // missing directory.
    W().Config().resumDir = Home() + "no-such-dir/";
    W().LoadFiles({other_}, false);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "ﾚｼﾞｭｰﾑの利用は出来ません\r\nﾌｧｲﾙの長さを80ｶﾗﾑ以下でお願いします",
                                  "ﾚｼﾞｭｰﾑﾌｧｲﾙ書き込みに失敗\r\nﾃﾞｨﾚｸﾄﾘ設定を見直してください",
                              }));
    EXPECT_EQ(ReadFile(log_), ForumAndMails());
}

TEST_F(ResumeWindow, AHostileResumeFileIsParsedPastAndReplaced)
{
    W().LoadFiles({log_}, false);
    const std::vector<std::string> rows = Rows();
    W().LoadFiles({other_}, false);
    const std::string good = ReadFile(resumeDir_ + "LOG.mkw");
    // The fourth field written over in the third entry is 0x7fffffff in little-endian order, the
    // largest signed 32-bit number, and the length stays the same. The noise also has the length
    // of the good file, so its size alone does not give it away.
    const std::vector<std::string> hostile = {
        good.substr(0, 400),                            // cut in the last-position record
        good.substr(0, good.size() - 100),              // cut in the last record
        good.substr(0, 212) + std::string("\xff\xff\xff\x7f", 4) + good.substr(216),   // a huge forum count
        good + std::string(308 * 3, '\xff'),            // records of bad indices
        std::string(good.size(), '\x5a'),               // noise
    };
    for (const std::string& bytes : hostile) {
        // Written while the other log is loaded, since closing log_ would replace these bytes.
        WriteFile(resumeDir_ + "LOG.mkw", bytes);
        W().LoadFiles({log_}, false);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Flags(), "------");
        W().LoadFiles({other_}, false);
        EXPECT_EQ(ReadFile(resumeDir_ + "LOG.mkw"), good) << "rewritten whole on close";
    }
}

TEST_F(ResumeWindow, AnExtractKeepsTheReadStateOfItsOutput)
{
    W().LoadFiles({log_}, false);
    W().Host().MarkRead(2);
    // Articles 2 and 3 are marked for the extract, but only 2 is read, so the output holds one
    // read and one unread article.
    W().ToggleMarkAt(2);
    W().ToggleMarkAt(3);
    W().Config().writeFile = Home() + "*.*";
    AnswerFileDialog("OUT.TXT");
    W().Command(CM_EXTRACT);
    ASSERT_TRUE(FileExists(Home() + "OUT.TXT"));
    const std::string records = ReadFile(resumeDir_ + "OUT.mkw");
    // 996 bytes in all. The unread article adds no 308-byte record.
    ASSERT_EQ(records.size(), 616u + 72u + 308u) << "the header, the first title, one forum, the read article";
    // The length of 5 takes in the terminating zero byte.
    EXPECT_EQ(records.substr(72, 5), std::string("322b", 5));
    // The article record starts at 616 + 72 = 688 and its title 119 bytes further on, at 807.
    EXPECT_STREQ(records.data() + 616 + 72 + 119, S().store->At(2)->title) << "the record of the read article";
}

}  // namespace
}  // namespace miruka::testing
