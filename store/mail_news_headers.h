#pragma once
// Internet mail and news, X.400, People, saved messages, news clips and company
// reports: start detectors and the tests and recognisers of kinds 21, 31–48, 51, 52.
#include "store/parse_line.h"

namespace miruka {

// Start detectors: the kind they detect, or 0.
int DetectTdbHeadSecondForm(ParseLine& p);     // 46, a line starting with a blank
int DetectInetMailSeparator(ParseLine& p);     // 40
int DetectPeopleMailList(ParseLine& p);        // 31
int DetectPeopleMessage(ParseLine& p);         // 32
int DetectPeopleNotice(ParseLine& p);          // 33
int DetectSavedMail(ParseLine& p);             // 51
int DetectSavedMessage(ParseLine& p);          // 52
int DetectInetNews(ParseLine& p);              // 42
int DetectInetMailReceived(ParseLine& p);      // 41
int DetectNewsClip(ParseLine& p);              // 21
int RecordNewsBanner(ParseLine& p);            // "インターネットニュース\r": current kind 0; gives 0
int DetectTdbHeads(ParseLine& p);              // 46
int DetectTsrHeads(ParseLine& p);              // 47
int DetectCompanyList(ParseLine& p);           // 48

// The sender line read while sender pending is set (a "From:" line).
void ReadSenderLine(ParseLine& p);

const KindRules* MailNewsRulesFor(int32_t kind);

}  // namespace miruka
