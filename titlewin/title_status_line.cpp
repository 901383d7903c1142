/*
 * Makes the status line text afresh from the state and settings it refers to and hands it to the
 * push bar, so a change in them shows only after one of the repaint calls.
 */
#include "titlewin/title_status_line.h"

#include <utility>

#include "titlewin/status_push_bar.h"
#include "titlewin/text/status_text.h"

namespace miruka {

// Has to run before SetFont and SegmentAt, which need the bar; the repaints do nothing until it
// exists.
void TitleStatusLine::Create(QWidget* parent, std::function<void(int x)> clicked)
{
    bar_ = new TStatusPushBar(parent);
    bar_->onLeftClick = std::move(clicked);
}

std::string TitleStatusLine::Text() const
{
    StatusState s;
    s.displayOrder = settings_.displayOrder;
    s.noticesShown = settings_.noticeDisplay == 1;
    s.idSelection = state_.idSelection;
    s.editorAlign = settings_.editorFormALine == 1;
    s.shownCount = state_.shownCount;
    s.markCounter = state_.markCounter;
    return StatusLineText(s);
}

void TitleStatusLine::Repaint()
{
    if (bar_) bar_->SetText(Text());
}

void TitleStatusLine::RepaintMarkCount()
{
    if (!bar_) return;
    const std::string text = Text();
    const std::string marks = "ﾏｰｸ：";
    bar_->SetText(text, false);
    // The prefix ends just after the last mark label, which leaves the count behind it to be
    // repainted.
    bar_->RepaintFrom(text.substr(0, text.rfind(marks) + marks.size()));
}

void TitleStatusLine::SetFont(const QFont& font) { bar_->SetStatusFont(font); }

int TitleStatusLine::SegmentAt(int x) const { return bar_->SegmentAt(x); }

}  // namespace miruka
