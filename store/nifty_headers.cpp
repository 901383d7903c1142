#include "store/nifty_headers.h"

namespace miruka {

int DetectNiftyNotice(ParseLine&) { return 0; }
int DetectNiftyForumEntry(ParseLine&) { return 0; }
int DetectNiftyLibraryList(ParseLine&) { return 0; }
int DetectNiftyForumMessage(ParseLine&) { return 0; }
int DetectNiftyLibraryEntry(ParseLine&) { return 0; }
int DetectNiftyConferenceToc(ParseLine&) { return 0; }
int DetectNiftyLibraryToc(ParseLine&) { return 0; }
int DetectNiftyProfile(ParseLine&) { return 0; }
int DetectNiftyCornerNotices(ParseLine&) { return 0; }
int DetectNiftyNumberInput(ParseLine&) { return 0; }
int DetectNiftyMail(ParseLine&) { return 0; }
int DetectNiftyHpMessage(ParseLine&) { return 0; }
int DetectNiftyWeeklyNotice(ParseLine&) { return 0; }
int DetectNiftyBbsMessage(ParseLine&) { return 0; }
int RecordNiftyHpName(ParseLine&) { return 0; }
int RecordNiftyConferenceNames(ParseLine&) { return 0; }

const KindRules* NiftyRulesFor(int32_t) { return nullptr; }

}  // namespace miruka
