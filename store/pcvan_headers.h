#pragma once
// PC-VAN: start detectors and the tests and recognisers of kinds 1–9, 61, 62, 103.
#include "store/parse_line.h"

namespace miruka {

// Start detectors: the kind they detect, or 0.
int DetectPcvanBanner(ParseLine& p);           // 3
int DetectPcvanMail(ParseLine& p);             // 1
int DetectPcvanSigMessage(ParseLine& p);       // 2
int DetectPcvanNotice(ParseLine& p);           // 9
int DetectPcvanProfile(ParseLine& p);          // 6
int DetectPcvanSigEntry(ParseLine& p);         // 7
int DetectPcvanOslList(ParseLine& p);          // 5
int DetectPcvanOslSearchList(ParseLine& p);    // 8
int DetectPcvanPreviousNotices(ParseLine& p);  // 103
int DetectPcvanForumMenu(ParseLine& p);        // 61
int DetectPcvanConferenceMenu(ParseLine& p);   // 62

// The rules of a PC-VAN kind, or null for other kinds.
const KindRules* PcvanRulesFor(int32_t kind);

}  // namespace miruka
