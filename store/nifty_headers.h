#pragma once
// NIFTY-Serve: start detectors and the tests and recognisers of kinds 11–24.
#include "store/parse_line.h"

namespace miruka {

// Start detectors: the kind they detect, or 0.
int DetectNiftyNotice(ParseLine& p);           // 24
int DetectNiftyForumEntry(ParseLine& p);       // 19
int DetectNiftyLibraryList(ParseLine& p);      // 15
int DetectNiftyForumMessage(ParseLine& p);     // 12
int DetectNiftyLibraryEntry(ParseLine& p);     // 17
int DetectNiftyConferenceToc(ParseLine& p);    // 22
int DetectNiftyLibraryToc(ParseLine& p);       // 23
int DetectNiftyProfile(ParseLine& p);          // 18
int DetectNiftyCornerNotices(ParseLine& p);    // 20
int DetectNiftyNumberInput(ParseLine& p);      // remembers the number, gives 0
int DetectNiftyMail(ParseLine& p);             // 11
int DetectNiftyHpMessage(ParseLine& p);        // 13
int DetectNiftyWeeklyNotice(ParseLine& p);     // 14
int DetectNiftyBbsMessage(ParseLine& p);       // 16
// Context detectors: record what they see and give 0.
int RecordNiftyHpName(ParseLine& p);
int RecordNiftyConferenceNames(ParseLine& p);

const KindRules* NiftyRulesFor(int32_t kind);

}  // namespace miruka
