// The multi-file open dialog on real directories: what it lists, how it sorts and
// marks, what it returns, and its pattern and directory histories in the registry.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>
#include <vector>

#include "dialogs/multi_open_dlg.h"
#include "tests/windows/fresh_home.h"

namespace miruka::testing {
namespace {

const char kKey[] = "Software\\TORI\\MIRUKA\\MultiOpenDlg";

class MultiOpenDialog : public FreshHome {
protected:
    MultiOpenDialog() : key_(platform::Registry::Instance().CreateKey(kKey))
    {
        dir_ = Home() + "logs/";
        mkdir(dir_.c_str(), 0700);
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr) startDirectory_ = cwd;
    }
    // The dialog changes the process's current directory; the temporary home goes away.
    ~MultiOpenDialog() override
    {
        if (chdir(startDirectory_.c_str()) != 0) (void)chdir("/");
    }

    void File(const std::string& name, const std::string& bytes = "x", time_t mtime = 0)
    {
        WriteFile(dir_ + name, bytes);
        if (mtime != 0) {
            struct utimbuf t { mtime, mtime };
            utime((dir_ + name).c_str(), &t);
        }
    }
    std::unique_ptr<TMultiOpenDlg> Open(const std::string& start, int mode = TMultiOpenDlg::kModeOpen)
    {
        path_ = start;
        return std::make_unique<TMultiOpenDlg>(nullptr, path_, mode, selected_, "", key_.get());
    }
    void Select(TMultiOpenDlg& d, std::vector<int> rows)
    {
        auto* list = qobject_cast<QListWidget*>(platform::ControlById(&d, 603));
        list->clearSelection();
        for (int r : rows) list->item(r)->setSelected(true);
    }
    static void Click(TMultiOpenDlg& d, int id)
    {
        qobject_cast<QAbstractButton*>(platform::ControlById(&d, id))->click();
    }

    std::unique_ptr<platform::RegKey> key_;
    std::string dir_;
    std::string path_;
    std::vector<std::string> selected_;
    std::string startDirectory_ = "/";
};

TEST_F(MultiOpenDialog, ListsTheFirstFiveHundredNonEmptyFiles)
{
    for (int i = 0; i < 600; ++i) File("L" + std::to_string(i) + ".LOG");
    File("EMPTY.LOG", "");
    auto d = Open(dir_ + "*.LOG");
    const std::vector<std::string> items = d->Items();
    EXPECT_EQ(items.size(), 500u);
    EXPECT_EQ(std::count(items.begin(), items.end(), "*EMPTY.LOG") + std::count(items.begin(), items.end(), " EMPTY.LOG"), 0);
    EXPECT_TRUE(d->SelectedRows().empty());
    EXPECT_EQ(d->ListingDirectory(), dir_);
}

TEST_F(MultiOpenDialog, TodaysFilesAreMarkedAndTheNamesComeBackWithoutMarks)
{
    File("OLD.LOG", "x", 946684800);
    File("NEW.LOG");
    File("NOTE.TXT");
    auto d = Open(dir_ + "*.LOG");
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*NEW.LOG", " OLD.LOG"}));
    Select(*d, {0, 1});
    Click(*d, 1);
    EXPECT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(selected_, (std::vector<std::string>{dir_ + "NEW.LOG", dir_ + "OLD.LOG"}));
    EXPECT_EQ(path_, dir_ + "*.LOG");
    EXPECT_EQ(TMultiOpenDlg::SelectionPositions(), (std::vector<int>{0, 1}));
}

// File names are the file system's own bytes (UTF-8 here): shown as such and handed
// back unchanged, whether or not cp932 could hold them.
TEST_F(MultiOpenDialog, FileNamesComeBackAsTheyAreOnDisk)
{
    const std::string name = u8"日本語テスト.LOG";
    File(name);
    auto d = Open(dir_ + "*.LOG");
    auto* list = qobject_cast<QListWidget*>(platform::ControlById(d.get(), 603));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8(u8"*日本語テスト.LOG"));
    Select(*d, {0});
    Click(*d, 1);
    EXPECT_EQ(selected_, (std::vector<std::string>{dir_ + name}));
}

// A file name typed in the pattern box names the file as the file system spells it.
TEST_F(MultiOpenDialog, ATypedJapaneseNameNamesTheFileOnDisk)
{
    File(u8"ログ.LOG");
    auto d = Open(dir_ + "*.LOG");
    d->TypePatternAndEnter("*ログ*");       // typed text is cp932 inside
    EXPECT_EQ(d->Items(), (std::vector<std::string>{std::string("*") + u8"ログ.LOG"}));
    d->TypePatternAndEnter("ログ.LOG");
    EXPECT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(path_, dir_ + u8"ログ.LOG");

    // A start path in the file system's spelling shows its pattern as it reads.
    auto again = Open(dir_ + u8"*ログ*");
    EXPECT_EQ(qobject_cast<QComboBox*>(platform::ControlById(again.get(), 601))->currentText(),
              QString::fromUtf8(u8"*ログ*"));
    EXPECT_EQ(again->Items().size(), 1u);
}

// A single click on a subdirectory makes it the directory of the next listing (a sort
// button lists it): the files chosen from that list are returned from there.
TEST_F(MultiOpenDialog, FilesListedFromAClickedDirectoryComeBackFromIt)
{
    File("A.LOG");
    mkdir((dir_ + "sub").c_str(), 0700);
    WriteFile(dir_ + "sub/B.LOG", "x");
    auto d = Open(dir_ + "*.LOG");
    auto* dirs = qobject_cast<QListWidget*>(platform::ControlById(d.get(), 602));
    const QList<QListWidgetItem*> sub = dirs->findItems(QStringLiteral("[sub]"), Qt::MatchExactly);
    ASSERT_EQ(sub.size(), 1);
    emit dirs->itemClicked(sub[0]);
    Click(*d, 611);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*B.LOG"}));
    Select(*d, {0});
    Click(*d, 1);
    EXPECT_EQ(selected_, (std::vector<std::string>{dir_ + "sub/B.LOG"}));
}

TEST_F(MultiOpenDialog, ANamedFileStartsWithItsPatternAndNoMarks)
{
    File("EDITOR.EXE");
    File("OTHER.EXE");
    auto d = Open(dir_ + "EDITOR.EXE", TMultiOpenDlg::kModeOther);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"EDITOR.EXE", "OTHER.EXE"}));
    EXPECT_EQ(qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601))->currentText(), QStringLiteral("*.EXE"));
}

// A start directory that cannot be listed falls back to "*.*" in the current directory,
// listed as a pattern start is: today's files marked.
TEST_F(MultiOpenDialog, AStartThatCannotBeListedFallsBackToAllFilesHere)
{
    File("NEW.LOG");
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    auto d = Open(Home() + "gone/EDITOR.EXE", TMultiOpenDlg::kModeOther);
    EXPECT_EQ(d->ListingDirectory(), dir_);
    EXPECT_EQ(qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601))->currentText(), QStringLiteral("*.*"));
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*NEW.LOG"}));
}

TEST_F(MultiOpenDialog, DescendingOrderReturnsTheFilesTopFirst)
{
    key_->SetDword("SortNameOPEN", 3);
    key_->SetDword("SortUpdownOPEN", 2);
    File("A.LOG", "x", 1000000000);
    File("B.LOG", "x", 1000000600);
    File("C.LOG", "x", 1000000300);
    auto d = Open(dir_ + "*.LOG");
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(platform::ControlById(d.get(), 612))->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(platform::ControlById(d.get(), 615))->isChecked());
    EXPECT_EQ(d->Items(), (std::vector<std::string>{" B.LOG", " C.LOG", " A.LOG"}));
    Select(*d, {0, 2});
    Click(*d, 1);
    EXPECT_EQ(selected_, (std::vector<std::string>{dir_ + "B.LOG", dir_ + "A.LOG"}));

    // The sort buttons list again, and the choice is saved at the confirmation.
    auto again = Open(dir_ + "*.LOG");
    Click(*again, 610);
    Click(*again, 614);
    EXPECT_EQ(again->Items(), (std::vector<std::string>{" A.LOG", " B.LOG", " C.LOG"}));
    Click(*again, 1);
    uint32_t key = 0, order = 0;
    EXPECT_TRUE(key_->QueryDword("SortNameOPEN", key));
    EXPECT_TRUE(key_->QueryDword("SortUpdownOPEN", order));
    EXPECT_EQ(key, 1u);
    EXPECT_EQ(order, 1u);
}

TEST_F(MultiOpenDialog, APatternTypedWithEnterListsAndStaysOpen)
{
    File("A.LOG");
    File("B.TXT");
    auto d = Open(dir_ + "*.LOG");
    d->TypePatternAndEnter("*.TXT");
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*B.TXT"}));   // written today
    ASSERT_FALSE(d->PatternHistory().empty());
    EXPECT_EQ(d->PatternHistory()[0], "*.TXT");

    // Enter again without an edit makes the choice; the pattern is saved first.
    d->TypePatternAndEnter("B.TXT");
    EXPECT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(path_, dir_ + "B.TXT");
    std::string first;
    EXPECT_TRUE(key_->QueryString("WildcardFileNameOPEN00", 256, first));
    EXPECT_EQ(first, "B.TXT");
}

// The keys arrive at the pattern box itself (its edit part hands the focus to it), so
// Enter works there as it does for a person typing.
TEST_F(MultiOpenDialog, EnterFromTheKeyboardInThePatternBox)
{
    File("A.LOG");
    File("B.TXT");
    auto d = Open(dir_ + "*.LOG");
    auto* box = qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "*.TXT");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*B.TXT"}));

    box->lineEdit()->selectAll();
    QTest::keyClicks(box, "B.TXT");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(path_, dir_ + "B.TXT");
}

// What is typed stays as typed: the history does not complete it.
TEST_F(MultiOpenDialog, TypingIsNotCompletedFromTheHistory)
{
    File("A.LOG");
    File("B.TXT");
    auto d = Open(dir_ + "*.LOG");
    auto* box = qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601));
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "*");
    EXPECT_EQ(box->currentText(), QStringLiteral("*"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*A.LOG", "*B.TXT"}));
}

TEST_F(MultiOpenDialog, AMissingHistoryDirectoryCanBeRemoved)
{
    key_->SetString("DirHistoryOPEN00", Home() + "gone/");
    key_->SetString("DirHistoryOPEN01", dir_);
    auto d = Open(dir_ + "*.LOG");
    EXPECT_EQ(d->DirectoryHistory(), (std::vector<std::string>{dir_, Home() + "gone/"}));
    script_.Answer(platform::IdYes);
    d->PickDirectory(1);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "このヒストリーを削除しますか？");
    EXPECT_EQ(script_.Messages()[0].caption, "選択されたディレクトリは現在、存在しません");
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->DirectoryHistory(), (std::vector<std::string>{dir_}));
    Click(*d, 1);
    EXPECT_FALSE(key_->Get("DirHistoryOPEN01").has_value());
}

// A directory too long for a stored value is not saved, so the entries after it are
// still read back at the next start.
TEST_F(MultiOpenDialog, ADirectoryTooLongToStoreKeepsTheRestOfTheHistory)
{
    const std::string deep = dir_ + std::string(120, 'a') + "/" + std::string(120, 'b') + "/";
    ASSERT_GT(deep.size(), 255u);
    ASSERT_EQ(MakeDirectories(deep), true);
    key_->SetString("DirHistoryOPEN00", dir_);
    key_->SetString("DirHistoryOPEN01", Home());
    auto d = Open(deep + "*.LOG");
    ASSERT_EQ(d->DirectoryHistory(), (std::vector<std::string>{deep, dir_, Home()}));
    d->PickDirectory(1);
    Click(*d, 1);
    ASSERT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(Open(dir_ + "*.LOG")->DirectoryHistory(), (std::vector<std::string>{dir_, Home()}));
}

TEST_F(MultiOpenDialog, TenStoredDirectoriesShowNineCurrentFirst)
{
    for (int n = 0; n < 10; ++n) {
        const std::string d = Home() + "d" + std::to_string(n) + "/";
        mkdir(d.c_str(), 0700);
        char name[32];
        std::snprintf(name, sizeof name, "DirHistoryOPEN%02d", n);
        key_->SetString(name, d);
    }
    auto d = Open(dir_ + "*.LOG");
    const std::vector<std::string> h = d->DirectoryHistory();
    ASSERT_EQ(h.size(), 9u);
    EXPECT_EQ(h[0], dir_);
    EXPECT_EQ(h[1], Home() + "d0/");
}

TEST_F(MultiOpenDialog, ModesAndTheLongPathMessage)
{
    File("A.LOG");
    selected_ = {"/x/1", "/x/2"};
    Open(dir_ + "*.LOG");
    EXPECT_EQ(selected_.size(), 2u);
    Open(dir_ + "*.LOG", TMultiOpenDlg::kModeOther);
    EXPECT_TRUE(selected_.empty());

    auto d = Open(dir_ + "*.LOG");
    qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601))->setEditText(QString(90, QChar('a')));
    Click(*d, 1);
    EXPECT_EQ(d->result(), 0);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "パスが長いので短いﾌｧｲﾙ名か\r\n浅いﾃﾞｨﾚｸﾄﾘでお願いします");
    EXPECT_EQ(path_, dir_ + "*.LOG");
}

TEST_F(MultiOpenDialog, SelectionButtons)
{
    for (const char* n : {"A.LOG", "B.LOG", "C.LOG"}) File(n);
    auto d = Open(dir_ + "*.LOG");
    Click(*d, 616);
    EXPECT_EQ(d->SelectedRows(), (std::vector<int>{0, 1, 2}));
    Select(*d, {1});
    Click(*d, 618);
    EXPECT_EQ(d->SelectedRows(), (std::vector<int>{0, 2}));
    Click(*d, 617);
    EXPECT_TRUE(d->SelectedRows().empty());
}

// The start pattern stays in the pattern box when the stored patterns are added to its
// list, also when the listing put nothing there first.
TEST_F(MultiOpenDialog, TheStartPatternStaysAboveTheStoredHistory)
{
    File("A1.LOG");
    key_->SetString("WildcardFileNameOPEN00", "*.TXT");
    for (const std::string start : {"A?.LOG", "*.NONE"}) {
        auto d = Open(dir_ + start);
        EXPECT_EQ(qobject_cast<QComboBox*>(platform::ControlById(d.get(), 601))->currentText(),
                  QString::fromStdString(start));
    }
}

// A pattern that matches no file empties the list and stays out of the history; one
// that matches only empty files joins it.
TEST_F(MultiOpenDialog, APatternWithoutMatchesStaysOutOfTheHistory)
{
    File("A.LOG");
    File("EMPTY.TXT", "");
    auto d = Open(dir_ + "*.LOG");
    d->TypePatternAndEnter("*.NONE");
    EXPECT_TRUE(d->Items().empty());
    EXPECT_EQ(d->PatternHistory(), (std::vector<std::string>{"*.LOG"}));
    d->TypePatternAndEnter("*.TXT");
    EXPECT_TRUE(d->Items().empty());
    EXPECT_EQ(d->PatternHistory(), (std::vector<std::string>{"*.TXT", "*.LOG"}));
    EXPECT_EQ(d->result(), 0);
}

// A subdirectory whose name is not UTF-8 (cp932 bytes here) is entered and comes back
// from the directory history by its own bytes.
TEST_F(MultiOpenDialog, ASubdirectoryNamedInCp932CanBeEnteredAndPickedAgain)
{
    const std::string sub = dir_ + "ログ/";   // a narrow literal is cp932
    mkdir(sub.c_str(), 0700);
    WriteFile(sub + "B.LOG", "x");
    auto d = Open(dir_ + "*.LOG");
    auto* dirs = qobject_cast<QListWidget*>(platform::ControlById(d.get(), 602));
    QListWidgetItem* entry = nullptr;
    for (int r = 0; r < dirs->count(); ++r)
        if (dirs->item(r)->text() != QStringLiteral("[..]")) entry = dirs->item(r);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8(u8"[ログ]"));
    emit dirs->itemDoubleClicked(entry);
    EXPECT_EQ(d->ListingDirectory(), sub);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*B.LOG"}));
    Select(*d, {0});
    Click(*d, 1);
    EXPECT_EQ(selected_, (std::vector<std::string>{sub + "B.LOG"}));

    auto again = Open(dir_ + "*.LOG");
    ASSERT_EQ(again->DirectoryHistory(), (std::vector<std::string>{dir_, sub}));
    again->PickDirectory(1);
    EXPECT_TRUE(script_.Messages().empty());
    EXPECT_EQ(again->ListingDirectory(), sub);
    EXPECT_EQ(again->Items(), (std::vector<std::string>{"*B.LOG"}));
}

// Enter on a focused push button presses that button; on a control of its own it
// confirms as button 1 does.
TEST_F(MultiOpenDialog, EnterPressesTheFocusedButtonElseConfirms)
{
    for (const char* n : {"A.LOG", "B.LOG"}) File(n);
    auto enterOn = [](TMultiOpenDlg& d, int id) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget* control = platform::ControlById(&d, id);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
    };
    auto d = Open(dir_ + "*.LOG");
    enterOn(*d, 616);
    EXPECT_EQ(d->SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(d->result(), 0);
    enterOn(*d, 610);
    EXPECT_EQ(d->result(), platform::IdOk);
    EXPECT_EQ(selected_, (std::vector<std::string>{dir_ + "A.LOG", dir_ + "B.LOG"}));
    auto again = Open(dir_ + "*.LOG");
    enterOn(*again, 2);
    EXPECT_EQ(again->result(), platform::IdCancel);
}

// An absolute path typed into the name box stands for itself, not for a name in the
// current directory: a file is chosen, a directory or a pattern in another directory is
// listed there.
TEST_F(MultiOpenDialog, ATypedAbsolutePathOpensThatFileOrListsThatDirectory)
{
    File("A.LOG");
    const std::string other = Home() + "other/";
    mkdir(other.c_str(), 0700);
    WriteFile(other + "C.LOG", "x");
    WriteFile(other + "D.TXT", "x");

    auto d = Open(dir_ + "*.LOG");
    d->TypePatternAndEnter(Home() + "other");
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->ListingDirectory(), other);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*C.LOG"}));   // with the last pattern
    d->TypePatternAndEnter(other + "*.TXT");
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(d->Items(), (std::vector<std::string>{"*D.TXT"}));
    EXPECT_EQ(d->PatternHistory()[0], "*.TXT");

    auto file = Open(dir_ + "*.LOG");
    file->TypePatternAndEnter(other + "C.LOG");
    EXPECT_EQ(file->result(), platform::IdOk);
    EXPECT_EQ(path_, other + "C.LOG");
    std::string first;
    EXPECT_TRUE(key_->QueryString("WildcardFileNameOPEN00", 256, first));
    EXPECT_EQ(first, "C.LOG");
}

// A confirmed text that names nothing to open is returned (the caller tells the user)
// but does not enter the pattern history; a new file to write in an existing directory
// does.
TEST_F(MultiOpenDialog, ATextThatNamesNothingStaysOutOfThePatternHistory)
{
    File("A.LOG");
    auto d = Open(dir_ + "*.LOG");
    Click(*d, 1);   // confirmed: the pattern is saved
    std::string first;
    ASSERT_TRUE(key_->QueryString("WildcardFileNameOPEN00", 256, first));
    EXPECT_EQ(first, "*.LOG");

    for (const std::string& typed : {std::string("NOPE.LOG"), Home() + "nowhere/X.LOG"}) {
        auto failed = Open(dir_ + "*.LOG");
        failed->TypePatternAndEnter(typed);
        EXPECT_EQ(failed->result(), platform::IdOk) << typed;
        EXPECT_EQ(path_, typed[0] == '/' ? typed : dir_ + typed);
        ASSERT_TRUE(key_->QueryString("WildcardFileNameOPEN00", 256, first));
        EXPECT_EQ(first, "*.LOG") << typed;
    }

    auto write = Open(dir_ + "*.LOG", TMultiOpenDlg::kModeOther);
    write->TypePatternAndEnter("NEW.LOG");
    EXPECT_EQ(write->result(), platform::IdOk);
    ASSERT_TRUE(key_->QueryString("WildcardFileNameOTHER00", 256, first));
    EXPECT_EQ(first, "NEW.LOG");
}

}  // namespace
}  // namespace miruka::testing
