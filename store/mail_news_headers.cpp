#include "store/mail_news_headers.h"

namespace miruka {

int DetectTdbHeadSecondForm(ParseLine&) { return 0; }
int DetectInetMailSeparator(ParseLine&) { return 0; }
int DetectPeopleMailList(ParseLine&) { return 0; }
int DetectPeopleMessage(ParseLine&) { return 0; }
int DetectPeopleNotice(ParseLine&) { return 0; }
int DetectSavedMail(ParseLine&) { return 0; }
int DetectSavedMessage(ParseLine&) { return 0; }
int DetectInetNews(ParseLine&) { return 0; }
int DetectInetMailReceived(ParseLine&) { return 0; }
int DetectNewsClip(ParseLine&) { return 0; }
int RecordNewsBanner(ParseLine&) { return 0; }
int DetectTdbHeads(ParseLine&) { return 0; }
int DetectTsrHeads(ParseLine&) { return 0; }
int DetectCompanyList(ParseLine&) { return 0; }

const KindRules* MailNewsRulesFor(int32_t) { return nullptr; }
void ReadSenderLine(ParseLine&) {}

}  // namespace miruka
