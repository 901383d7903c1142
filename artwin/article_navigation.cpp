// Moving between articles: every move goes through GoToArticle, which keeps the article
// window, the title list, the read flags and the title window's current position in step.
#include <cstring>

#include "artwin/article_host.h"
#include "artwin/text/article_toolbar.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_title_bar.h"
#include "artwin/child_window.h"
#include "artwin/inner_window.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/jump_queries.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";

// Compares at most n bytes and stops early at a NUL in both, so a number that fills its whole
// field needs no terminator.
bool SameNumber(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

// An article number field holding no number (empty or blanks).
bool NoNumber(const char* field, size_t n)
{
    // The scan ends at a NUL or at the field's end, whichever comes first: "" and "   " hold no
    // number, " 12" does.
    for (size_t i = 0; i < n && field[i] != '\0'; ++i)
        if (field[i] != ' ') return false;
    return true;
}

}  // namespace

// Shows the article at `to`, with `from` the one being left. The two may be equal, which loads the
// same article again from its first row. A `to` beyond the store changes nothing, because the null
// check comes before any member is set. Callers that reset topRow_ do so after this returns.
void TChildWindow::GoToArticle(int from, int to)
{
    const Article* target = host_.ArticleAt(to);
    if (target == nullptr) return;
    position_ = to;
    macroCategory_ = 0;
    titleLine_ = host_.TitleLineAt(to);
    titleBar_->SetText(titleLine_);
    titleBar_->repaint();

    if (!LoadRows(to)) {
        // The article left was shown and is read; the one that cannot be read is not.
        if (const Article* left = host_.ArticleAt(from); left != nullptr && left->readFlag == 0) host_.MarkRead(from);
        LogUnreadable();
        return;
    }
    host_.SelectPosition(to);
    serial_ = target->serial;
    SetCaption(CaptionFor(to));
    inner_->ScrollToRow(0);
    inner_->viewport()->update();
    // Has to run before NavigationButtons below, which reads sourceFound_ for the article now
    // shown.
    FindCommentSource();

    if (host_.Config().toolBar == 1) {
        // The macro buttons depend only on the article's kind, so they are redone only when it
        // differs from previousKind_. Callers set previousKind_ from the article they leave; line
        // by line moves between articles of one kind skip this block.
        if (target->kind != previousKind_) {
            if (host_.Config().macroMode) {
                MacroButtonsByKind(target->kind);
            } else {
                toolBar_->Enable(BTN_MACRO_MSG, true);
                toolBar_->Enable(BTN_MACRO_RES_MSG, false);
                toolBar_->Enable(BTN_MACRO_RES_MAIL, false);
            }
            toolBar_->update();
        }
        // Runs on each move, even between articles of the same kind, since these states depend on
        // the position and on the comment numbers.
        NavigationButtons();
        previousKind_ = target->kind;
    }
    // Moves by search have already set the flag through MarkRead, so the test for 0 spares a
    // second repaint of the title list.
    if (const Article* left = host_.ArticleAt(from); left != nullptr && left->readFlag == 0) host_.MarkRead(from);
}

// Looks for the article that the shown one comments on and keeps the result for CommentSource and
// the toolbar. It walks the store from position 0 and takes the first match.
void TChildWindow::FindCommentSource()
{
    // Cleared before the early return, so an article without a parent number does not keep the
    // source of the article shown before it.
    sourceFound_ = false;
    sourcePosition_ = 0;
    const ArticleBase* store = host_.Store();
    const Article* shown = Shown();
    if (store == nullptr || shown == nullptr || NoNumber(shown->parentNumber, sizeof shown->parentNumber)) return;
    for (int i = 0; i < store->Count(); ++i) {
        const Article* a = store->At(i);
        // Numbers are compared only within the same forum, so an equal number in another forum is
        // no match. Articles in a state other than kStateShown are passed over.
        if (a->forumIndex == shown->forumIndex && a->state == kStateShown &&
            SameNumber(a->number, shown->parentNumber, sizeof a->number)) {
            sourceFound_ = true;
            sourcePosition_ = i;
            return;
        }
    }
}

void TChildWindow::PreviousArticle()
{
    HideTip();
    if (position_ <= 0) {
        platform::Beep();
        return;
    }
    // Taken before the move, because GoToArticle compares it with the target's kind. With no
    // article shown the old value stays.
    previousKind_ = Shown() ? Shown()->kind : previousKind_;
    GoToArticle(position_, position_ - 1);
    topRow_ = 0;
}

void TChildWindow::NextArticle()
{
    HideTip();
    // With 10 shown titles the last position is 9, so this beeps at 9. With none shown the limit
    // is -1 and it beeps as well.
    if (position_ >= host_.ShownCount() - 1) {
        platform::Beep();
        return;
    }
    previousKind_ = Shown() ? Shown()->kind : previousKind_;
    GoToArticle(position_, position_ + 1);
    topRow_ = 0;
}

void TChildWindow::PreviousPage()
{
    HideTip();
    // At the top row, paging back goes on to the previous article, which opens at its first row
    // and not at its last page.
    if (inner_->RowPosition() <= 0) {
        PreviousArticle();
        return;
    }
    inner_->ScrollToRow(inner_->RowPosition() - inner_->PageRows());
    // Read back from the pane instead of reusing the requested row, which can be negative: from
    // row 5 with a page of 20 the request is -15.
    topRow_ = inner_->RowPosition();
}

void TChildWindow::NextPage()
{
    HideTip();
    const int n = inner_->RowPosition() + inner_->PageRows();
    // Scrolls only when at least two rows remain from row n on. At row 0 with a page of 20, n is
    // 20: an article of 22 rows scrolls, one of 21 goes on to the next article.
    if (rows_.Count() < n + 2) {
        NextArticle();
        return;
    }
    inner_->ScrollToRow(n);
    topRow_ = n;
}

// The moves by search leave the shown article read; without a target the same article
// is loaded again.
void TChildWindow::MoveBySearch(int target)
{
    GoToArticle(position_, target == kNoPosition ? position_ : target);
    topRow_ = 0;
}

void TChildWindow::NextUnread()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    previousKind_ = Shown()->kind;
    // The flag is set before the search reads the store, so the search sees the current article as
    // read.
    host_.MarkRead(position_);
    // The miruka:: prefix is needed: inside the class the plain name finds this member function,
    // which takes no arguments.
    MoveBySearch(miruka::NextUnread(*store, position_, host_.ShownCount()));
}

void TChildWindow::PreviousUnread()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    previousKind_ = Shown()->kind;
    host_.MarkRead(position_);
    MoveBySearch(miruka::PreviousUnread(*store, position_, host_.ShownCount()));
}

void TChildWindow::NextForum()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    previousKind_ = Shown()->kind;
    host_.MarkRead(position_);
    MoveBySearch(miruka::NextForum(*store, position_, host_.ShownCount()));
}

void TChildWindow::PreviousForum()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    // Without a lower forum nothing happens at all: the article stays unread.
    const int target = miruka::PreviousForum(*store, position_, host_.ShownCount());
    // The search runs ahead of MarkRead here, unlike in the other moves by search, so MoveBySearch
    // gets a real target from this method.
    if (target == kNoPosition) return;
    previousKind_ = Shown()->kind;
    host_.MarkRead(position_);
    MoveBySearch(target);
}

void TChildWindow::NextTopLevel()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    previousKind_ = Shown()->kind;
    host_.MarkRead(position_);
    MoveBySearch(miruka::NextTopLevel(*store, position_, host_.ShownCount()));
}

void TChildWindow::PreviousTopLevel()
{
    const ArticleBase* store = host_.Store();
    if (store == nullptr || Shown() == nullptr) return;
    previousKind_ = Shown()->kind;
    host_.MarkRead(position_);
    MoveBySearch(miruka::PreviousTopLevel(*store, position_, host_.ShownCount()));
}

void TChildWindow::CommentSource()
{
    const Article* shown = Shown();
    if (!sourceFound_ || shown == nullptr) return;
    // Must come before the move, while `shown` is still the article being left. Its number goes
    // into the source article, so CommentDestination there leads back to it.
    host_.SetCommentDestination(sourcePosition_, shown->number);
    GoToArticle(position_, sourcePosition_);
    topRow_ = 0;
}

void TChildWindow::CommentDestination()
{
    HideTip();
    const Article* shown = Shown();
    const ArticleBase* store = host_.Store();
    if (shown == nullptr || store == nullptr) return;
    int found = kNoPosition;
    // A blank field skips the search and ends in the same message as a number that matches no
    // article. In both cases the window stays on its article and no read flag changes.
    if (!NoNumber(shown->destNumber, sizeof shown->destNumber)) {
        for (int i = 0; i < store->Count() && found == kNoPosition; ++i) {
            const Article* a = store->At(i);
            if (a->forumIndex == shown->forumIndex && a->state == kStateShown &&
                SameNumber(a->number, shown->destNumber, sizeof a->number))
                found = i;
        }
    }
    if (found == kNoPosition) {
        platform::MessageBox(this, "ｺﾒﾝﾄ先ｱｰﾃｨｸﾙがありません！", kCaption, platform::Icon::Warning);
        return;
    }
    GoToArticle(position_, found);
    topRow_ = 0;
}

}  // namespace miruka
