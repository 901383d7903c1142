#pragma once
// Parser context fields used only by the mail, news, People and saved-form recognisers.

namespace miruka {

struct MailContext {
    bool headerSeen = false;          // a mail header field was seen (a blank line may end it)
    bool peopleContinuation = false;  // a People author line goes on in the next line
    int peopleStartLine = 0;          // line number of the People message's first line
    char replyLine[168] = {};         // an "In-Reply-To:" value waiting for its next line
};

}  // namespace miruka
