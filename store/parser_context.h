#pragma once
// The reading loop's running context, kept in the store between the files of a load.
#include <cstdint>

#include "store/mail_context.h"
#include "store/nifty_context.h"
#include "store/pcvan_context.h"

namespace miruka {

struct ParserContext {
    // State flags, reset by every load.
    int32_t currentKind = 0;
    bool headerOpen = false;
    bool headerStep1Done = false;
    bool headerStep2Done = false;
    bool bodyOpen = false;
    bool headerDoneEarly = false;   // the next header test ends the header, body stays closed
    bool senderPending = false;     // the next "From:" line names the sender
    bool x400Receipt = false;
    bool blankSeen = false;         // kind 5: its first blank line was seen
    int32_t declaredLines = 0;
    int32_t headerLines = 0;
    int32_t niftyStep = 0;          // 0, 100, 101, 130, 131

    // Remembered texts; they carry over between the files of a load unless noted.
    char forumCode[16] = {};        // first byte also read as a letter class
    char hpName[52] = {};           // reset by every load
    char sender[25] = {};
    char subject[41] = {};
    char noticeDate[9] = {};
    char lastKind13Line[168] = {};
    int32_t niftyNumber = 1;
    bool replyPending = false;

    // Service-specific parts.
    PcvanContext pcvan;
    NiftyContext nifty;
    MailContext mail;
};

}  // namespace miruka
