#pragma once
// Resume files: the store's records written byte for byte.
//
//   header               308 bytes  an Article record holding the title window's view state
//   last-position record 308 bytes  the record of the article at the current position
//   forum table          72 x N     N = the header's ancestors[2], 1 to 200
//   articles             308 x A    A follows from the file size
#include <cstdint>

namespace miruka {

constexpr int kResumeHeadBytes = 2 * 308;   // header and last-position record
constexpr int kMaxLoadedFiles = 500;        // the title window's loaded-file table

// Results of ArticleBase::LoadResume.
enum ResumeResult : int {
    // Nothing was taken: the file could not be read, its header or forum table is short
    // or damaged. The store's tables are unchanged and both scratch records are zero.
    kResumeRefused = 0,
    // Every byte of the file was sound and is now in the store.
    kResumeLoaded = 1,
    // The forum table and the sound article records were taken; the rest was rejected
    // (records with a text field lacking its NUL or an index out of range, a cut last
    // record, records beyond 20000). Callers must not treat this as a full resume.
    kResumePartly = 2,
};

// Index of the header's ancestors entry holding N.
constexpr int kResumeForumCountSlot = 2;

}  // namespace miruka
