#pragma once
// Tells article lines from the service's prompts, echoes and encoded blocks.

namespace miruka {

// Class 0–8 of a line (at most 82 bytes, CR LF included) of an article of `kind`.
int ClassifyLine(const char* line, int kind, int headerState);
// Whether ClassifyLine gives 2 for the line of a PC-VAN mail (kind 2): a prompt of the
// service that ends the mail. Cheaper than asking for the class.
bool PcvanMailEndTest(const char* line);

// 0 no block line, 1 inside an encoded block, 2 first line of a block, 3 last line.
int EncodedBlockTest(const char* line, int kind, bool insideBlock);

// Tests shared with the start detectors.
int CommandAnswerTest(const char* line);      // 0, 1 or 2
bool ServiceTransferTest(const char* line);
int NoticePromptTest(const char* line);       // 0, 1 or 2
bool NiftyPromptTest(const char* line);
bool NiftyCommandEchoTest(const char* line, int kind);
bool NiftyContinuationTest(const char* line, int kind);
// False when none of the three NIFTY-Serve tests above can take the line of an article
// of `kind` (each then answers false): they all look at the line's first character,
// except the profile's continuation test.
bool NiftyTestsMayTake(const char* line, int kind);
bool PeopleEndTest(const char* line);

}  // namespace miruka
