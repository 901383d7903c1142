#include "store/pcvan_headers.h"

namespace miruka {

int DetectPcvanBanner(ParseLine&) { return 0; }
int DetectPcvanMail(ParseLine&) { return 0; }
int DetectPcvanSigMessage(ParseLine&) { return 0; }
int DetectPcvanNotice(ParseLine&) { return 0; }
int DetectPcvanProfile(ParseLine&) { return 0; }
int DetectPcvanSigEntry(ParseLine&) { return 0; }
int DetectPcvanOslList(ParseLine&) { return 0; }
int DetectPcvanOslSearchList(ParseLine&) { return 0; }
int DetectPcvanPreviousNotices(ParseLine&) { return 0; }
int DetectPcvanForumMenu(ParseLine&) { return 0; }
int DetectPcvanConferenceMenu(ParseLine&) { return 0; }

const KindRules* PcvanRulesFor(int32_t) { return nullptr; }

}  // namespace miruka
