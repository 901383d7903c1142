/*
 * Numbers the sorts of text an article can be and tells which of them count as notices. Other code
 * tests these kinds as bare numbers, so changing a value here silently changes those tests.
 */
#pragma once
// Section kinds: what sort of text an article is.
#include <cstdint>

namespace miruka {

enum SectionKind : int32_t {
    kNoArticle = 0,
    kPcvanMail = 1,
    kPcvanSigMessage = 2,
    kPcvanBanner = 3,
    kPcvanOslEntry = 4,
    kPcvanOslList = 5,
    kPcvanProfile = 6,
    kPcvanSigEntry = 7,
    kPcvanOslSearchList = 8,
    kPcvanNotice = 9,
    kNiftyMail = 11,
    kNiftyForumMessage = 12,
    kNiftyHpMessage = 13,
    kNiftyWeeklyNotice = 14,
    kNiftyLibraryList = 15,
    kNiftyBbsMessage = 16,
    kNiftyLibraryEntry = 17,
    kNiftyProfile = 18,
    kNiftyForumEntry = 19,
    kNiftyCornerNotices = 20,
    kNewsClip = 21,
    kNiftyConferenceToc = 22,
    kNiftyLibraryToc = 23,
    kNiftyNotice = 24,
    kPeopleMailList = 31,
    kPeopleMessage = 32,
    kPeopleNotice = 33,
    kInetMailSeparator = 40,
    kInetMailReceived = 41,
    kInetNews = 42,
    kInetNewsContinued = 43,
    kTdbReport = 46,
    kTsrReport = 47,
    kCompanyList = 48,
    kSavedMail = 51,
    kSavedMessage = 52,
    kPcvanForumMenu = 61,
    kPcvanConferenceMenu = 62,
    kPcvanPreviousNotices = 103,
};

// Kinds that the notice filter hides.
inline bool IsNoticeKind(int32_t kind)
{
    // The bare numbers are kPcvanBanner, kPcvanSigEntry, kNiftyWeeklyNotice, kNiftyForumEntry,
    // kNiftyCornerNotices, kNiftyConferenceToc and kNiftyLibraryToc. kPcvanNotice (9) and
    // kNiftyNotice (24) are not among them and give false.
    switch (kind) {
    case 3: case 7: case 14: case 19: case 20: case 22: case 23: return true;
    default: return false;
    }
}

}  // namespace miruka
